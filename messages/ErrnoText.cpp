/*
 * Turns a C library error number into the reason shown to the user, in Russian or in English. Both
 * functions give their own wording for the same common file errors and pass every other number to
 * strerror, so an error outside the list reads the same in either language.
 */
#include "messages/ErrnoText.h"

#include <cerrno>
#include <cstring>

namespace lumora {

std::string RussianErrnoText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        // EACCES and EPERM give one text, so the user sees a single reason for both.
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
            // The C library's text is copied into the returned string, so a later strerror call
            // cannot change it.
            return std::strerror(errorNumber);
    }
}

std::string EnglishErrnoText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "no such file or folder";
        case EACCES:
        case EPERM:
            return "access denied";
        case EISDIR:
            return "it is a folder, not a file";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case ENOSPC:
            return "no space left on the disk";
        case EROFS:
            return "the file system is read-only";
        case EEXIST:
            return "the file already exists";
        case ENAMETOOLONG:
            return "the name is too long";
        case EIO:
            return "input/output error";
        default:
            return std::strerror(errorNumber);
    }
}

}  // namespace lumora
