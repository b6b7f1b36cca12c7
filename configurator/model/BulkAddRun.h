#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// A run of «Добавить все» or «Добавить выбранные»: the files listed when the command was given,
// added one after another, and what was asked of the run meanwhile.
class BulkAddRun {
public:
    BulkAddRun(std::vector<std::string> paths, std::string_view fallbackLetter)
        : paths_(std::move(paths)), fallbackLetter_(fallbackLetter) {}

    std::size_t Size() const { return paths_.size(); }
    // Every file added, or the run cancelled.
    bool Finished() const { return cancelled_ || next_ == paths_.size(); }
    const std::string& NextPath() const { return paths_.at(next_); }
    std::string_view FallbackLetter() const { return fallbackLetter_; }
    void Advance() { ++next_; }

    // No further file is added; with `thenClose`, the program closes once the run has ended.
    void Cancel(bool thenClose) {
        cancelled_ = true;
        closeAfter_ = closeAfter_ || thenClose;
    }
    bool ClosesAfter() const { return closeAfter_; }

private:
    std::vector<std::string> paths_;
    std::string fallbackLetter_;
    std::size_t next_ = 0;
    bool cancelled_ = false;
    bool closeAfter_ = false;
};

}  // namespace lumora
