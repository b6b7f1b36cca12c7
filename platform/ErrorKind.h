#pragma once

#include <array>
#include <string_view>

namespace lumora {

// Every error the programs throw, by subsystem. An error carries its kind and its arguments; the
// user's text is made from them by a message catalogue (messages/) at the reporting boundary.
// The comment after each kind lists its arguments in order ({1}, {2}, ...); "system" means the
// error carries the operating system's error code, "cause" that it wraps the error that explains
// it. A new kind needs a text in every catalogue and a row in the catalogue's table test.
//
// Kept as one list so that the enum, the names for logs and the list the tests walk cannot drift.
#define LUMORA_ERROR_KINDS(X)                                                                 \
    /* A failure of the C++ library (memory, a std::filesystem call), in its own words, */    \
    /* where it stands for one picture the step passes over. {1}: what() */                   \
    X(UnforeseenFailure)                                                                      \
    /* platform: the prefix, files and folders */                                             \
    X(DataFolderUnknown)          /* (none) */                                                \
    X(DataFolderUnknownOnWindows) /* (none) */                                                \
    X(FileNameNotUtf8)            /* file */                                                  \
    X(FileNameNotUtf16)           /* file */                                                  \
    X(FileOpenFailed)             /* file; system */                                          \
    X(FileNotRegular)             /* file */                                                  \
    X(FileReadFailed)             /* file; system */                                          \
    X(FileWriteFailed)            /* file; system */                                          \
    X(FileSizeUnknown)            /* file; system */                                          \
    X(FolderCreateFailed)         /* folder; system */                                        \
    X(TextNotUtf8)                /* text */                                                  \
    X(PipeCreateFailed)           /* system */                                                \
    /* platform: how a program that was run failed */                                         \
    X(ProgramNotGiven)       /* (none) */                                                     \
    X(ProgramNotStarted)     /* program; system */                                            \
    X(ProgramErrorLine)      /* the first line of its error output */                         \
    X(ProgramTimedOut)       /* (none) */                                                     \
    X(ProgramKilledBySignal) /* the signal's description */                                   \
    X(ProgramExitCode)       /* exit code */                                                  \
    /* platform: the registry */                                                              \
    X(RegistryOpenFailed)       /* store file, SQLite's reason */                             \
    X(RegistryFailed)           /* store file, SQLite's reason */                             \
    X(RegistryOutOfMemory)      /* store file */                                              \
    X(RegistryKeyFailed)        /* key; system */                                             \
    X(RegistryValueNotText)     /* value name, key, type */                                   \
    X(RegistryRootNotDeletable) /* root key */                                                \
    X(RegistryKeyMissing)       /* key */                                                     \
    X(RegistryKeyNameInvalid)   /* key name */                                                \
    X(RegistryKeyPathEmptyName) /* key path */                                                \
    X(RegistryValueNameInvalid) /* value name */                                              \
    X(RegistryValueTypeUnknown) /* type, value name */                                        \
    X(RegistryDwordInvalid)     /* value name, data */                                        \
    X(RegistryValueTextInvalid) /* value name */                                              \
    /* platform/desktop: the desktop bridge */                                                \
    X(DesktopUnsupported)               /* the session's variables; cause */                  \
    X(DesktopUnsupportedWithoutSession) /* cause */                                           \
    X(DesktopNotSupported)              /* desktop */                                         \
    X(DesktopWithoutDisplay)            /* (none) */                                          \
    X(NoGraphicalSession)               /* (none) */                                          \
    X(DesktopNotRecognised)             /* (none) */                                          \
    X(WallpaperFileMissing)             /* wallpaper, key */                                  \
    X(WallpaperNotApplied)              /* wallpaper; system */                               \
    X(WallpaperCopyFailed)              /* picture, copy; system */                           \
    X(PlasmaFailed)                     /* cause */                                           \
    X(PlasmaPathNotUri)                 /* path */                                            \
    X(PlasmaScriptFailed)               /* cause */                                           \
    X(XfconfFailed)                     /* cause */                                           \
    X(CommandLineDesktopFailed)         /* desktop, program; cause */                         \
    X(GSettingsFailed)                  /* desktop, schema; cause */                          \
    X(GSettingsSchemaMissing)           /* (none) */                                          \
    X(GSettingsDconfWithoutBus)         /* (none) */                                          \
    X(GSettingsKeyNotWritable)          /* key */                                             \
    X(GSettingsPathNotUri)              /* path, GLib's reason */                             \
    X(X11Failed)                        /* cause */                                           \
    X(X11AtomUnanswered)                /* atom */                                            \
    X(X11ScreenNotTrueColor)            /* depth */                                           \
    X(X11PixmapRefused)                 /* X error code */                                    \
    X(X11BackgroundRefused)             /* X error code */                                    \
    X(X11DisplayUnreachable)            /* display */                                         \
    X(X11ScreenMissing)                 /* screen number */                                   \
    X(SessionBusMissing)                /* (none) */                                          \
    X(SessionBusUnreachable)            /* GLib's reason */                                   \
    X(SessionBusCallFailed)             /* GLib's reason */                                   \
    X(GioMissing)                       /* library, the loader's reason */                    \
    X(AutostartPathWithLineBreak)       /* path */                                            \
    X(AutostartFolderUnknown)           /* (none) */                                          \
    /* platform/desktop: the session's monitors, and the JSON swaymsg prints */               \
    X(MonitorsWithoutSession)      /* (none) */                                               \
    X(MonitorsWithoutDisplay)      /* desktop */                                              \
    X(MonitorsDisplayUnreachable)  /* display */                                              \
    X(MonitorsScreenMissing)       /* display, screen number */                               \
    X(SwayOutputsFailed)           /* command; cause */                                       \
    X(SwayOutputsMalformed)        /* command, the output's beginning; cause */               \
    X(SwayOutputsNotJson)          /* cause */                                                \
    X(SwayOutputsNotAList)         /* (none) */                                               \
    X(SwayOutputWithoutNameOrRect) /* (none) */                                               \
    X(SwayOutputWithoutSize)       /* output */                                               \
    X(SwayNoActiveOutput)          /* (none) */                                               \
    X(JsonProblemAt)               /* position; cause */                                      \
    X(JsonProblemAtEnd)            /* cause */                                                \
    X(JsonTrailingText)            /* (none) */                                               \
    X(JsonExpectedWord)            /* word */                                                 \
    X(JsonTooDeep)                 /* depth */                                                \
    X(JsonExpectedValue)           /* (none) */                                               \
    X(JsonExpectedName)            /* (none) */                                               \
    X(JsonExpectedColon)           /* (none) */                                               \
    X(JsonExpectedCommaOrBrace)    /* (none) */                                               \
    X(JsonExpectedCommaOrBracket)  /* (none) */                                               \
    X(JsonBadNumber)               /* (none) */                                               \
    X(JsonBadUnicodeEscape)        /* (none) */                                               \
    X(JsonControlCharacter)        /* (none) */                                               \
    X(JsonIncompleteSurrogate)     /* (none) */                                               \
    X(JsonBadEscape)               /* (none) */                                               \
    X(JsonUnclosedString)          /* (none) */                                               \
    /* imaging */                                                                             \
    X(JpegDecodeFailed)         /* file, libjpeg's reason */                                  \
    X(PictureTypeUnknown)       /* file */                                                    \
    X(BmpDamaged)               /* file; cause: one of the Bmp... reasons below */            \
    X(BmpEndsInHeader)          /* (none) */                                                  \
    X(BmpEndsInMasks)           /* (none) */                                                  \
    X(BmpEndsInPalette)         /* (none) */                                                  \
    X(BmpEndsInPixels)          /* (none) */                                                  \
    X(BmpRleCut)                /* (none) */                                                  \
    X(BmpBitsPerPixelInvalid)   /* bits */                                                    \
    X(BmpRle8Bits)              /* bits */                                                    \
    X(BmpRle4Bits)              /* bits */                                                    \
    X(BmpHuffmanUnsupported)    /* (none) */                                                  \
    X(BmpMasksBits)             /* bits */                                                    \
    X(BmpRle24Unsupported)      /* (none) */                                                  \
    X(BmpEmbeddedJpeg)          /* (none) */                                                  \
    X(BmpEmbeddedPng)           /* (none) */                                                  \
    X(BmpCompressionUnknown)    /* compression */                                             \
    X(BmpFileTooShort)          /* file size */                                               \
    X(BmpSignatureMissing)      /* (none) */                                                  \
    X(BmpHeaderSizeUnknown)     /* header size */                                             \
    X(BmpHeaderCut)             /* file size */                                               \
    X(BmpPlanesInvalid)         /* planes */                                                  \
    X(BmpWidthNegative)         /* width */                                                   \
    X(BmpRleTopDown)            /* (none) */                                                  \
    X(BmpPaletteTooLarge)       /* colours, file size */                                      \
    X(BmpPaletteCut)            /* file size */                                               \
    X(BmpDataOffsetInHeader)    /* offset */                                                  \
    X(BmpDataOffsetPastEnd)     /* offset, file size */                                       \
    X(BmpPixelsCut)             /* bytes needed, offset, file size */                         \
    X(BmpRowsAllRead)           /* file */                                                    \
    X(BmpWriterClosed)          /* file */                                                    \
    X(BmpWriterRowOutside)      /* row, first point, end point, width, height, file */        \
    X(PictureTooLargeForMemory) /* file, MiB needed, MiB allowed */                           \
    X(JpegEndMarkerMissing)     /* file */                                                    \
    X(PictureSizeInvalid)       /* size; cause: whose size (the ...SizeSubject below) */      \
    X(PictureSizeTooLarge)      /* size, most points; cause: whose size */                    \
    X(FileSizeSubject)          /* file */                                                    \
    X(RasterSizeSubject)        /* width, height */                                           \
    X(ScreenSizeSubject)        /* (none) */                                                  \
    X(BestCanvasSizeSubject)    /* (none) */                                                  \
    /* common: numbers and text files */                                                      \
    X(NotAnInteger)          /* text */                                                       \
    X(TextFileNotUtf8)       /* file */                                                       \
    X(TextLineWithLineBreak) /* line, file */                                                 \
    X(TextLineNotUtf8)       /* file */                                                       \
    /* rotation */                                                                            \
    X(SchedulePathUnstorable)        /* path */                                               \
    X(BitmapNamesExhausted)          /* picture, folder, name stem */                         \
    X(PictureNotFittable)            /* picture */                                            \
    X(SettingMissing)                /* parameter, key */                                     \
    X(SettingInvalid)                /* parameter, key; cause */                              \
    X(ScheduleLineWithoutPath)       /* line number, schedule file, line */                   \
    X(ScheduledPictureMissing)       /* picture */                                            \
    X(ScheduleLineMissing)           /* line number, schedule file, lines */                  \
    X(WindowsFolderUnknownOnEnable)  /* key */                                                \
    X(WindowsFolderUnknownOnDisable) /* key */                                                \
    X(RunKeyMissing)                 /* key */                                                \
    /* lumoset */                                                                             \
    X(PictureListRowMissing)  /* row, rows */                                                 \
    X(ListFileLineWithoutBar) /* list file, line number */                                    \
    X(PictureNameNotUtf8)     /* file */                                                      \
    X(ResolutionMissing)      /* key */                                                       \
    X(ResolutionInvalid)      /* key, value; cause */                                         \
    X(PictureSizeUnknown)     /* picture */                                                   \
    /* lumoreg */                                                                             \
    X(RegKeyTextEmptyName)        /* key as written */                                        \
    X(RegValueNameWithLineBreak)  /* value name, key */                                       \
    X(RegKeyNameWithLineBreak)    /* key */                                                   \
    X(RegFileNotUtf16)            /* file */                                                  \
    X(RegFileLineInvalid)         /* line number, file; cause: one of the RegLine... below */ \
    X(RegLineNotUtf8)             /* (none) */                                                \
    X(RegLineUnexpected)          /* (none) */                                                \
    X(RegLineHeaderExpected)      /* header */                                                \
    X(RegLineKeyUnclosed)         /* (none) */                                                \
    X(RegLineRootUnknown)         /* key */                                                   \
    X(RegLineRootDeleted)         /* (none) */                                                \
    X(RegLineBadEscape)           /* (none) */                                                \
    X(RegLineQuoteUnclosed)       /* (none) */                                                \
    X(RegLineValueBeforeKey)      /* (none) */                                                \
    X(RegLineValueInDeletedKey)   /* (none) */                                                \
    X(RegLineEqualsExpected)      /* (none) */                                                \
    X(RegLineTextAfterQuote)      /* (none) */                                                \
    X(RegLineTypeUnsupported)     /* (none) */                                                \
    X(RegLineValueNameNotUtf8)    /* (none) */                                                \
    X(RegLineDwordInvalid)        /* (none) */                                                \
    X(RegLineDataEndsInBackslash) /* (none) */                                                \
    X(RegLineBytesExpected)       /* (none) */                                                \
    X(RegLineByteExpected)        /* (none) */                                                \
    X(RegLineDataNotUtf16)        /* (none) */                                                \
    X(RegUsageUnknownCommand)     /* word */                                                  \
    X(RegUsageKeyRootInvalid)     /* key as written */                                        \
    X(RegUsageCommandMissing)     /* (none) */                                                \
    X(RegUsageKeyMissing)         /* (none) */                                                \
    X(RegUsageFileMissing)        /* (none) */                                                \
    X(RegUsageNameMissing)        /* (none) */                                                \
    X(RegUsageTypeMissing)        /* (none) */                                                \
    X(RegUsageDataMissing)        /* (none) */                                                \
    X(RegUsageSwitchTwice)        /* switch */                                                \
    X(RegUsageSwitchUnknown)      /* switch */                                                \
    X(RegUsageTypeUnknown)        /* type */                                                  \
    X(RegKeyNotFound)             /* key as written */                                        \
    X(RegValueNotFound)           /* value name, key as written */                            \
    X(RegDefaultValueNotFound)    /* key as written */

enum class ErrorKind {
#define LUMORA_ERROR_KIND_ENUMERATOR(name) name,
    LUMORA_ERROR_KINDS(LUMORA_ERROR_KIND_ENUMERATOR)
#undef LUMORA_ERROR_KIND_ENUMERATOR
};

inline constexpr std::array kAllErrorKinds = {
#define LUMORA_ERROR_KIND_ELEMENT(name) ErrorKind::name,
    LUMORA_ERROR_KINDS(LUMORA_ERROR_KIND_ELEMENT)
#undef LUMORA_ERROR_KIND_ELEMENT
};

// The kind's name as written above, for logs and test failures; never shown to the user.
std::string_view ErrorKindName(ErrorKind kind) noexcept;

}  // namespace lumora
