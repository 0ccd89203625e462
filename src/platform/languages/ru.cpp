// Russian: the program's own texts as it has always shown them, to the
// byte (the archive message's misspelling included).
#include "platform/languages/languages.h"

// Catalogue for tag "ru", eleventh in the list. Along with en and ar, it is one of the three
// catalogues here that fill the uninstaller's texts (UninstallQuestion, RemovingFiles, FilesInUse,
// DamagedRecord), the YesButton and NoButton captions, and CannotRegister. Its DEFAULT_CHARSET and
// null fontFace leave the requested font unchanged. Without rightToLeft, the dialogs are not
// mirrored. VolumeOfVolumes keeps its leading space: with 2 and 3 it reads " (2 из 3)".
// DamagedRecord places the folder in %1 mid-sentence, and FilesInUse starts the list it receives
// in %1 on a new line after "\r\n".
const Language kRussian = {
    .tag = "ru",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Процесс установки:",
            .FolderLabel = "Каталог программы:",
            .ExitButton = "Выход",
            .InstallButton = "Установить",
            .HeaderTitle = "Установка  программы",
            .HeaderPrompt = "Укажите каталог и нажмите кнопку \"Установить\"",
            .GoToFolderOption = "Перейти в каталог с программой после установки",
            .ChooseButton = "Выбрать",
            .RunOption = "Запустить приложение",
            .ChooseFolderPrompt = "Выберите каталог",
            .NoDataFile = "Не обнаружен файл с данными.",
            .NoOwnDataFile = "Не обнаружен файл с данными этой установки%1. Получите новую копию установки.",
            .VolumeOfVolumes = " (%1 из %2)",
            .ItemNotFound = "Не найден файл \r\n%1",
            .BadSignature = "Неверная сигнатура архива",
            .ArchiveUnreadable = "Ошибка иницилизации архива",
            .CannotCreateFolder = "Невозможно создать каталог",
            .RefusedName = "Недопустимое имя файла \r\n%1",
            .DamagedData = "Файл с данными повреждён: %1. Получите новую копию установки.",
            .UninstallQuestion = "Удалить %1 с этого компьютера?",
            .RemovingFiles = "Удаление файлов...",
            .FilesInUse = "Эти файлы не удалось удалить, так как их использует программа:\r\n%1",
            .DamagedRecord = "Список установленного в %1 повреждён или изменён. Ничего не удалено.",
            .WarningCaption = "Предупреждение",
            .OkButton = "ОК",
            .FullStop = ".",
            .CannotCreateFile = "Не удаётся создать файл %1",
            .CannotOpenFile = "Не удаётся открыть файл %1",
            .StreamReadError = "Ошибка чтения данных",
            .StreamWriteError = "Ошибка записи данных",
            .UnableToCreateDirectory = "Не удаётся создать каталог",
            .YesButton = "Да",
            .NoButton = "Нет",
            .CannotRegister = "Не удалось зарегистрировать %1 в списке установленных программ",
        },
};
