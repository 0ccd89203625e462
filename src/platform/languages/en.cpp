// English. Its dialog furniture and failure texts are also what the program
// shows when no language is chosen.
#include "platform/languages/languages.h"

// Catalogue for tag "en", third in the list, and the object EnglishLanguage returns. Together with
// ar and ru, it is one of the three catalogues here that fill UninstallQuestion, RemovingFiles,
// FilesInUse, DamagedRecord, YesButton, NoButton and CannotRegister. Its font fields leave the
// requested font unchanged. In NoOwnDataFile, %1 follows "found" with no space, so any gap has to
// come from the text put there. VolumeOfVolumes carries its own leading space: with 2 and 3 it
// reads " (2 of 3)". In CannotRegister, %1 stands for a name inside the sentence.
const Language kEnglish = {
    .tag = "en",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Progress:",
            .FolderLabel = "Destination folder:",
            .ExitButton = "Exit",
            .InstallButton = "Install",
            .HeaderTitle = "Program Setup",
            .HeaderPrompt = "Choose a folder and click \"Install\"",
            .GoToFolderOption = "Open the program's folder after installation",
            .ChooseButton = "Browse...",
            .RunOption = "Run the program",
            .ChooseFolderPrompt = "Choose a folder",
            .NoDataFile = "The data file was not found.",
            .NoOwnDataFile = "The data file of this setup was not found%1. Get a new copy of the setup.",
            .VolumeOfVolumes = " (%1 of %2)",
            .ItemNotFound = "File not found \r\n%1",
            .BadSignature = "The data file has a wrong signature",
            .ArchiveUnreadable = "The data file cannot be read",
            .CannotCreateFolder = "Cannot create the folder",
            .RefusedName = "Invalid file name \r\n%1",
            .DamagedData = "The data file is damaged: %1. Get a new copy of the setup.",
            .UninstallQuestion = "Do you want to remove %1 from this computer?",
            .RemovingFiles = "Removing files...",
            .FilesInUse = "These files could not be removed because a program is using them:\r\n%1",
            .DamagedRecord = "The record of what was installed in %1 is damaged or was changed. Nothing was removed.",
            .WarningCaption = "Warning",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Cannot create file %1",
            .CannotOpenFile = "Cannot open file %1",
            .StreamReadError = "Stream read error",
            .StreamWriteError = "Stream write error",
            .UnableToCreateDirectory = "Unable to create directory",
            .YesButton = "Yes",
            .NoButton = "No",
            .CannotRegister = "Cannot register %1 in the list of installed programs",
        },
};
