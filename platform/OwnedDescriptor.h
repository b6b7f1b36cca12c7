#pragma once

#include <unistd.h>

namespace lumora {

// A POSIX file descriptor, closed when its owner ends, however it ends.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OwnedDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace lumora
