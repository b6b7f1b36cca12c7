/*
 * Turns an errno value into a Russian phrase for the common file-system errors, and falls back to
 * the C library's strerror text for every other number.
 */
#include "platform/ErrnoText.h"

#include <cerrno>
#include <cstring>

namespace lumora {

std::string ErrnoText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        // EACCES and EPERM share one phrase, so the user sees no difference between the two
        // refusals.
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

}  // namespace lumora
