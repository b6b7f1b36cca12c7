#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace lumora {

// Every error the programs throw, by subsystem. An error carries its kind and its arguments; the
// user's text is made from them by a message catalogue (messages/) at the reporting boundary.
// Each kind declares how many arguments it takes ({1}, {2}, ... in its texts); the comment names
// them in order. "system" means the error carries the operating system's error code, "cause" that
// it wraps the error that explains it. Test builds check at every construction that an error has
// its kind's count, and the catalogue tests that every text uses exactly those placeholders: a new
// kind is its line here and its text in every catalogue.
//
// Kept as one list so that the enum, the counts, the names for logs and the list the tests walk
// cannot drift.
#define LUMORA_ERROR_KINDS(X)                                                                    \
    /* A failure of the C++ library (memory, a std::filesystem call), in its own words, */       \
    /* where it stands for one picture the step passes over. */                                  \
    X(UnforeseenFailure, 1) /* what() */                                                         \
    /* platform: the prefix, files and folders */                                                \
    X(DataFolderUnknown, 0)          /* (none) */                                                \
    X(DataFolderUnknownOnWindows, 0) /* (none) */                                                \
    X(FileNameNotUtf8, 1)            /* file */                                                  \
    X(FileNameNotUtf16, 1)           /* file */                                                  \
    X(FileOpenFailed, 1)             /* file; system */                                          \
    X(FileNotRegular, 1)             /* file */                                                  \
    X(FileReadFailed, 1)             /* file; system */                                          \
    X(FileWriteFailed, 1)            /* file; system */                                          \
    X(FileSizeUnknown, 1)            /* file; system */                                          \
    X(FileTooLarge, 3)               /* file, size in bytes, most bytes read */                  \
    X(PrefixLockTimedOut, 2)         /* lock file, seconds waited */                             \
    X(FolderCreateFailed, 1)         /* folder; system */                                        \
    X(TextNotUtf8, 1)                /* text */                                                  \
    X(PipeCreateFailed, 0)           /* system */                                                \
    /* platform: how a program that was run failed */                                            \
    X(ProgramNotGiven, 0)       /* (none) */                                                     \
    X(ProgramNotStarted, 1)     /* program; system */                                            \
    X(ProgramErrorLine, 1)      /* the first line of its error output */                         \
    X(ProgramTimedOut, 0)       /* (none) */                                                     \
    X(ProgramKilledBySignal, 1) /* the signal's description */                                   \
    X(ProgramExitCode, 1)       /* exit code */                                                  \
    /* platform: the registry */                                                                 \
    X(RegistryOpenFailed, 2)       /* store file, SQLite's reason */                             \
    X(RegistryFailed, 2)           /* store file, SQLite's reason */                             \
    X(RegistryOutOfMemory, 1)      /* store file */                                              \
    X(RegistryKeyFailed, 1)        /* key; system */                                             \
    X(RegistryValueNotText, 3)     /* value name, key, type */                                   \
    X(RegistryRootNotDeletable, 1) /* root key */                                                \
    X(RegistryKeyMissing, 1)       /* key */                                                     \
    X(RegistryKeyNameInvalid, 1)   /* key name */                                                \
    X(RegistryKeyPathEmptyName, 1) /* key path */                                                \
    X(RegistryValueNameInvalid, 1) /* value name */                                              \
    X(RegistryValueTypeUnknown, 2) /* type, value name */                                        \
    X(RegistryDwordInvalid, 2)     /* value name, data */                                        \
    X(RegistryValueTextInvalid, 1) /* value name */                                              \
    /* platform/desktop: the desktop bridge */                                                   \
    X(DesktopUnsupported, 1)               /* the session's variables; cause */                  \
    X(DesktopUnsupportedWithoutSession, 0) /* cause */                                           \
    X(DesktopNotSupported, 1)              /* desktop */                                         \
    X(DesktopWithoutDisplay, 0)            /* (none) */                                          \
    X(NoGraphicalSession, 0)               /* (none) */                                          \
    X(DesktopNotRecognised, 0)             /* (none) */                                          \
    X(WallpaperFileMissing, 2)             /* wallpaper, key */                                  \
    X(WallpaperNotApplied, 1)              /* wallpaper; system */                               \
    X(WallpaperCopyFailed, 2)              /* picture, copy; system */                           \
    X(PlasmaFailed, 0)                     /* cause */                                           \
    X(PlasmaPathNotUri, 1)                 /* path */                                            \
    X(PlasmaScriptFailed, 0)               /* cause */                                           \
    X(PlasmaNoDesktop, 0)                  /* (none) */                                          \
    X(XfconfFailed, 0)                     /* cause */                                           \
    X(CommandLineDesktopFailed, 2)         /* desktop, program; cause */                         \
    X(DesktopServiceNotRunning, 3)         /* desktop, service, seconds waited; cause */         \
    X(DesktopSettingNotKept, 2)            /* setting, value read back */                        \
    X(GSettingsFailed, 2)                  /* desktop, schema; cause */                          \
    X(LockScreenNotShown, 1)               /* desktop; cause */                                  \
    X(HyprpaperUnreachable, 1)             /* socket; system */                                  \
    X(HyprpaperRefused, 2)                 /* command, hyprpaper's answer */                     \
    X(UserConfigFolderUnknown, 0)          /* (none) */                                          \
    X(GSettingsSchemaMissing, 0)           /* (none) */                                          \
    X(GSettingsDconfWithoutBus, 0)         /* (none) */                                          \
    X(GSettingsKeyNotWritable, 1)          /* key */                                             \
    X(GSettingsPathNotUri, 2)              /* path, GLib's reason */                             \
    X(X11Failed, 0)                        /* cause */                                           \
    X(X11AtomUnanswered, 1)                /* atom */                                            \
    X(X11ScreenNotTrueColor, 1)            /* depth */                                           \
    X(X11PixmapRefused, 1)                 /* X error code */                                    \
    X(X11BackgroundRefused, 1)             /* X error code */                                    \
    X(X11DisplayUnreachable, 1)            /* display */                                         \
    X(X11ScreenMissing, 1)                 /* screen number */                                   \
    X(SessionBusMissing, 0)                /* (none) */                                          \
    X(SessionBusUnreachable, 1)            /* GLib's reason */                                   \
    X(SessionBusCallFailed, 1)             /* GLib's reason */                                   \
    X(SessionBusAddressUnusable, 1)        /* address */                                         \
    X(SessionBusConnectFailed, 1)          /* socket; system */                                  \
    X(SessionBusRefused, 1)                /* the bus's answer */                                \
    X(SessionBusClosed, 0)                 /* (none) */                                          \
    X(SessionBusSilent, 1)                 /* seconds */                                         \
    X(SessionBusMessageMalformed, 0)       /* (none) */                                          \
    X(SessionBusCallRefused, 2)            /* error name, the bus's message */                   \
    X(GioMissing, 2)                       /* library, the loader's reason */                    \
    X(AutostartPathWithLineBreak, 1)       /* path */                                            \
    X(AutostartFolderUnknown, 0)           /* (none) */                                          \
    /* platform/desktop: the session's monitors, and the JSON swaymsg prints */                  \
    X(MonitorsWithoutSession, 0)      /* (none) */                                               \
    X(MonitorsWithoutDisplay, 1)      /* desktop */                                              \
    X(MonitorsDisplayUnreachable, 1)  /* display */                                              \
    X(MonitorsScreenMissing, 2)       /* display, screen number */                               \
    X(SwayOutputsFailed, 1)           /* command; cause */                                       \
    X(SessionWaitFailed, 0)           /* system */                                               \
    X(SwayOutputsMalformed, 2)        /* command, the output's beginning; cause */               \
    X(SwayOutputsNotJson, 0)          /* cause */                                                \
    X(SwayOutputsNotAList, 0)         /* (none) */                                               \
    X(SwayOutputWithoutNameOrRect, 0) /* (none) */                                               \
    X(SwayOutputWithoutSize, 1)       /* output */                                               \
    X(SwayNoActiveOutput, 0)          /* (none) */                                               \
    X(WaylandUnreachable, 1)          /* socket; system */                                       \
    X(WaylandConnectionClosed, 0)     /* (none) */                                               \
    X(WaylandCompositorError, 2)      /* code, the compositor's message */                       \
    X(WaylandMessageMalformed, 0)     /* (none) */                                               \
    X(WaylandNoOutput, 0)             /* (none) */                                               \
    X(SwaybgMissing, 1)               /* desktop */                                              \
    X(SwaybgEnded, 2)                 /* desktop, swaybg's first error line */                   \
    X(JsonProblemAt, 1)               /* position; cause */                                      \
    X(JsonProblemAtEnd, 0)            /* cause */                                                \
    X(JsonTrailingText, 0)            /* (none) */                                               \
    X(JsonExpectedWord, 1)            /* word */                                                 \
    X(JsonTooDeep, 1)                 /* depth */                                                \
    X(JsonExpectedValue, 0)           /* (none) */                                               \
    X(JsonExpectedName, 0)            /* (none) */                                               \
    X(JsonExpectedColon, 0)           /* (none) */                                               \
    X(JsonExpectedCommaOrBrace, 0)    /* (none) */                                               \
    X(JsonExpectedCommaOrBracket, 0)  /* (none) */                                               \
    X(JsonBadNumber, 0)               /* (none) */                                               \
    X(JsonBadUnicodeEscape, 0)        /* (none) */                                               \
    X(JsonControlCharacter, 0)        /* (none) */                                               \
    X(JsonIncompleteSurrogate, 0)     /* (none) */                                               \
    X(JsonBadEscape, 0)               /* (none) */                                               \
    X(JsonUnclosedString, 0)          /* (none) */                                               \
    /* imaging */                                                                                \
    X(JpegDecodeFailed, 2)         /* file, libjpeg's reason */                                  \
    X(JpegNotJpeg, 2)              /* file, libjpeg's reason */                                  \
    X(JpegCutShort, 2)             /* file, libjpeg's reason */                                  \
    X(JpegUnsupported, 2)          /* file, libjpeg's reason */                                  \
    X(PictureTypeUnknown, 1)       /* file */                                                    \
    X(BmpDamaged, 1)               /* file; cause: one of the Bmp... reasons below */            \
    X(BmpEndsInHeader, 0)          /* (none) */                                                  \
    X(BmpEndsInMasks, 0)           /* (none) */                                                  \
    X(BmpEndsInPalette, 0)         /* (none) */                                                  \
    X(BmpEndsInPixels, 0)          /* (none) */                                                  \
    X(BmpRleCut, 0)                /* (none) */                                                  \
    X(BmpBitsPerPixelInvalid, 1)   /* bits */                                                    \
    X(BmpRle8Bits, 1)              /* bits */                                                    \
    X(BmpRle4Bits, 1)              /* bits */                                                    \
    X(BmpHuffmanUnsupported, 0)    /* (none) */                                                  \
    X(BmpMasksBits, 1)             /* bits */                                                    \
    X(BmpRle24Unsupported, 0)      /* (none) */                                                  \
    X(BmpEmbeddedJpeg, 0)          /* (none) */                                                  \
    X(BmpEmbeddedPng, 0)           /* (none) */                                                  \
    X(BmpCompressionUnknown, 1)    /* compression */                                             \
    X(BmpFileTooShort, 1)          /* file size */                                               \
    X(BmpSignatureMissing, 0)      /* (none) */                                                  \
    X(BmpHeaderSizeUnknown, 1)     /* header size */                                             \
    X(BmpHeaderCut, 1)             /* file size */                                               \
    X(BmpPlanesInvalid, 1)         /* planes */                                                  \
    X(BmpWidthNegative, 1)         /* width */                                                   \
    X(BmpRleTopDown, 0)            /* (none) */                                                  \
    X(BmpPaletteTooLarge, 2)       /* colours, file size */                                      \
    X(BmpPaletteCut, 1)            /* file size */                                               \
    X(BmpDataOffsetInHeader, 1)    /* offset */                                                  \
    X(BmpDataOffsetPastEnd, 2)     /* offset, file size */                                       \
    X(BmpPixelsCut, 3)             /* bytes needed, offset, file size */                         \
    X(BmpRowsAllRead, 1)           /* file */                                                    \
    X(BmpWriterClosed, 1)          /* file */                                                    \
    X(BmpWriterRowOutside, 6)      /* row, first point, end point, width, height, file */        \
    X(PictureTooLargeForMemory, 3) /* file, MiB needed, MiB allowed */                           \
    X(JpegEndMarkerMissing, 1)     /* file */                                                    \
    X(PictureSizeInvalid, 1)       /* size; cause: whose size (the ...SizeSubject below) */      \
    X(PictureSizeTooLarge, 2)      /* size, most points; cause: whose size */                    \
    X(FileSizeSubject, 1)          /* file */                                                    \
    X(RasterSizeSubject, 2)        /* width, height */                                           \
    X(ScreenSizeSubject, 0)        /* (none) */                                                  \
    X(BestCanvasSizeSubject, 0)    /* (none) */                                                  \
    /* platform: numbers; common: text files */                                                  \
    X(NotAnInteger, 1)          /* text */                                                       \
    X(IntegerOutsideRange, 3)   /* text, least, most */                                          \
    X(TextFileNotUtf8, 1)       /* file */                                                       \
    X(TextLineWithLineBreak, 2) /* line, file */                                                 \
    X(TextLineNotUtf8, 1)       /* file */                                                       \
    /* rotation */                                                                               \
    X(SchedulePathUnstorable, 1)        /* path */                                               \
    X(BitmapNamesExhausted, 3)          /* picture, folder, name stem */                         \
    X(PictureNotFittable, 1)            /* picture */                                            \
    X(SettingMissing, 2)                /* parameter, key */                                     \
    X(SettingInvalid, 2)                /* parameter, key; cause */                              \
    X(ScheduleLineWithoutPath, 3)       /* line number, schedule file, line */                   \
    X(ScheduledPictureMissing, 1)       /* picture */                                            \
    X(ScheduleLineMissing, 3)           /* line number, schedule file, lines */                  \
    X(WindowsFolderUnknownOnEnable, 1)  /* key */                                                \
    X(WindowsFolderUnknownOnDisable, 1) /* key */                                                \
    X(RunKeyMissing, 1)                 /* key */                                                \
    X(RotationOff, 0)                   /* (none) */                                             \
    X(StateFileDamaged, 1)              /* state file; cause */                                  \
    X(StateActiveLineMissing, 0)        /* (none) */                                             \
    X(StateMonitorRecordDamaged, 1)     /* the record's line */                                  \
    /* lumoset */                                                                                \
    X(PictureListRowMissing, 2)  /* row, rows */                                                 \
    X(ListFileLineWithoutBar, 2) /* list file, line number */                                    \
    X(PictureNameNotUtf8, 1)     /* file */                                                      \
    X(ResolutionMissing, 1)      /* key */                                                       \
    X(ResolutionInvalid, 2)      /* key, value; cause */                                         \
    X(PictureSizeUnknown, 1)     /* picture */                                                   \
    /* the programs' command lines */                                                            \
    X(ArgumentUnknown, 1) /* argument */                                                         \
    X(CommandMissing, 0)  /* (none) */                                                           \
    X(CommandUnknown, 1)  /* command */                                                          \
    /* lumoreg */                                                                                \
    X(RegKeyTextEmptyName, 1)        /* key as written */                                        \
    X(RegValueNameWithLineBreak, 2)  /* value name, key */                                       \
    X(RegKeyNameWithLineBreak, 1)    /* key */                                                   \
    X(RegFileNotUtf16, 1)            /* file */                                                  \
    X(RegFileLineInvalid, 2)         /* line number, file; cause: one of the RegLine... below */ \
    X(RegLineNotUtf8, 0)             /* (none) */                                                \
    X(RegLineUnexpected, 0)          /* (none) */                                                \
    X(RegLineHeaderExpected, 1)      /* header */                                                \
    X(RegLineKeyUnclosed, 0)         /* (none) */                                                \
    X(RegLineRootUnknown, 1)         /* key */                                                   \
    X(RegLineRootDeleted, 0)         /* (none) */                                                \
    X(RegLineBadEscape, 0)           /* (none) */                                                \
    X(RegLineQuoteUnclosed, 0)       /* (none) */                                                \
    X(RegLineValueBeforeKey, 0)      /* (none) */                                                \
    X(RegLineValueInDeletedKey, 0)   /* (none) */                                                \
    X(RegLineEqualsExpected, 0)      /* (none) */                                                \
    X(RegLineTextAfterQuote, 0)      /* (none) */                                                \
    X(RegLineTypeUnsupported, 0)     /* (none) */                                                \
    X(RegLineValueNameNotUtf8, 0)    /* (none) */                                                \
    X(RegLineDwordInvalid, 0)        /* (none) */                                                \
    X(RegLineDataEndsInBackslash, 0) /* (none) */                                                \
    X(RegLineBytesExpected, 0)       /* (none) */                                                \
    X(RegLineByteExpected, 0)        /* (none) */                                                \
    X(RegLineDataNotUtf16, 0)        /* (none) */                                                \
    X(RegUsageUnknownCommand, 1)     /* word */                                                  \
    X(RegUsageKeyRootInvalid, 1)     /* key as written */                                        \
    X(RegUsageCommandMissing, 0)     /* (none) */                                                \
    X(RegUsageKeyMissing, 0)         /* (none) */                                                \
    X(RegUsageFileMissing, 0)        /* (none) */                                                \
    X(RegUsageNameMissing, 0)        /* (none) */                                                \
    X(RegUsageTypeMissing, 0)        /* (none) */                                                \
    X(RegUsageDataMissing, 0)        /* (none) */                                                \
    X(RegUsageSwitchTwice, 1)        /* switch */                                                \
    X(RegUsageSwitchUnknown, 1)      /* switch */                                                \
    X(RegUsageTypeUnknown, 1)        /* type */                                                  \
    X(RegKeyNotFound, 1)             /* key as written */                                        \
    X(RegValueNotFound, 2)           /* value name, key as written */                            \
    X(RegDefaultValueNotFound, 1)    /* key as written */

enum class ErrorKind {
#define LUMORA_ERROR_KIND_ENUMERATOR(name, arguments) name,
    LUMORA_ERROR_KINDS(LUMORA_ERROR_KIND_ENUMERATOR)
#undef LUMORA_ERROR_KIND_ENUMERATOR
};

inline constexpr std::array kAllErrorKinds = {
#define LUMORA_ERROR_KIND_ELEMENT(name, arguments) ErrorKind::name,
    LUMORA_ERROR_KINDS(LUMORA_ERROR_KIND_ELEMENT)
#undef LUMORA_ERROR_KIND_ELEMENT
};

// How many arguments an error of the kind carries.
constexpr std::size_t ErrorArgumentCount(ErrorKind kind) noexcept {
    constexpr std::array<std::size_t, kAllErrorKinds.size()> kCounts = {
#define LUMORA_ERROR_KIND_COUNT(name, arguments) arguments,
        LUMORA_ERROR_KINDS(LUMORA_ERROR_KIND_COUNT)
#undef LUMORA_ERROR_KIND_COUNT
    };
    return kCounts[static_cast<std::size_t>(kind)];
}

// The kind's name as written above, for logs and test failures; never shown to the user.
std::string_view ErrorKindName(ErrorKind kind) noexcept;

}  // namespace lumora
