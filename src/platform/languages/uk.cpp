// Ukrainian.
#include "platform/languages/languages.h"

// Catalogue for tag "uk", thirteenth in the list. It is laid out left to right. Its
// DEFAULT_CHARSET and null fontFace make CreateLanguageFont return the requested font unchanged.
// HeaderPrompt puts the button name in «». RefusedName spells "ім’я" with a typographic apostrophe
// rather than an ASCII quote. VolumeOfVolumes keeps the leading space: with 2 and 2 it reads " (2
// з 2)". ItemNotFound and RefusedName start the file name on its own line after "\r\n".
const Language kUkrainian = {
    .tag = "uk",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Хід встановлення:",
            .FolderLabel = "Папка програми:",
            .ExitButton = "Вихід",
            .InstallButton = "Встановити",
            .HeaderTitle = "Встановлення програми",
            .HeaderPrompt = "Виберіть папку й натисніть «Встановити»",
            .GoToFolderOption = "Відкрити папку програми після встановлення",
            .ChooseButton = "Огляд...",
            .RunOption = "Запустити програму",
            .ChooseFolderPrompt = "Виберіть папку",
            .NoDataFile = "Не знайдено файл даних.",
            .NoOwnDataFile = "Не знайдено файл даних цього інсталятора%1. Отримайте нову копію інсталятора.",
            .VolumeOfVolumes = " (%1 з %2)",
            .ItemNotFound = "Не знайдено файл \r\n%1",
            .BadSignature = "Файл даних має неправильний підпис",
            .ArchiveUnreadable = "Не вдалося прочитати файл даних",
            .CannotCreateFolder = "Не вдалося створити папку",
            .RefusedName = "Неприпустиме ім’я файлу \r\n%1",
            .DamagedData = "Файл даних пошкоджено: %1. Отримайте нову копію інсталятора.",
            .WarningCaption = "Попередження",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Не вдалося створити файл %1",
            .CannotOpenFile = "Не вдалося відкрити файл %1",
            .StreamReadError = "Помилка читання",
            .StreamWriteError = "Помилка запису",
            .UnableToCreateDirectory = "Не вдалося створити папку",
        },
};
