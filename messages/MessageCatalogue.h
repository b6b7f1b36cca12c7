#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Error.h"

namespace lumora {

// The texts the command-line programs put around errors and results in their reports.
enum class ReportText {
    PassedOverLine,       // lumo4: schedule line, the error's text
    NoGraphicalSession,   // lumo4, run where no desktop can show the new wallpaper
    LogonProgramFailed,   // lumora-logon's summary of a Run program that failed
    LogonStepFailed,      // lumora-logon's summary of its own failure
    TimedChangeFailed,    // lumora-logon staying in the session: a change at the interval failed
    ReshowFailed,         // lumora-logon: the picture could not be shown for changed monitors
    SlideshowOnAgain,     // lumora-logon: the desktop's own slideshow was found running again
    SlideshowOffAgain,    // lumora-logon: ... and switched off again; the entries
    ErrorLine,            // lumoreg and a usage error: the error's text
    Lumo4Usage,           // lumo4 --help
    LogonUsage,           // lumora-logon --help
    LumosetUsage,         // lumoset --help
    LumoraUsage,          // lumora --help, and after its usage errors
    LumoraStillPaused,    // lumora next/previous while paused: the pause stays
    RegUsage,             // lumoreg's usage
    RegDone,              // lumoreg: a change made
    RegDefaultValueName,  // lumoreg: how the unnamed value is listed
};

// One language's texts of the errors. A text is a pattern: {1}, {2}, ... stand for the error's
// arguments, {system} for the operating system's reason and {cause} for the text of the error
// that explains this one.
class MessageCatalogue {
public:
    virtual ~MessageCatalogue() = default;

    virtual std::string_view Pattern(ErrorKind kind) const = 0;
    virtual std::string_view Pattern(ReportText text) const = 0;
    // The operating system's reason for a failed call, in this language.
    virtual std::string SystemReason(const std::error_code& code) const = 0;

    // The error's text for the user: its kind's pattern filled in, the causes included. An argument
    // longer than a reader takes in (a value read from a file) is cut, with "…" at the cut.
    std::string Text(const Error& error) const;
    // A report's text with {1}, {2}, ... filled in.
    std::string Text(ReportText text, const std::vector<std::string>& arguments = {}) const;
};

}  // namespace lumora
