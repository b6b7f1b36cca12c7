#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

#include "platform/win32/WideText.h"

// The Win32 implementation: an error number is a Win32 error code (GetLastError()), and an
// error_code of the system category carries one too; the generic category carries errno values.
namespace lumora {
namespace {

std::string ErrnoText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет доступа";
        case EISDIR:
            return "это папка, а не файл";
        case ENOTDIR:
            return "часть пути не является папкой";
        case ENOSPC:
            return "нет места на диске";
        case EROFS:
            return "файловая система доступна только для чтения";
        case EEXIST:
            return "файл уже существует";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            return std::strerror(errorNumber);
    }
}

}  // namespace

std::string SystemErrorText(int errorNumber) {
    return Win32ErrorText(static_cast<unsigned long>(errorNumber));
}

std::string SystemErrorText(const std::error_code& error) {
    if (error.category() == std::system_category()) {
        return Win32ErrorText(static_cast<unsigned long>(error.value()));
    }
    if (error.category() == std::generic_category()) {
        return ErrnoText(error.value());
    }
    return error.message();
}

}  // namespace lumora
