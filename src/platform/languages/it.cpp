// Italian.
#include "platform/languages/languages.h"

// Catalogue for tag "it", sixth in the list. It is laid out left to right. DEFAULT_CHARSET and a
// null fontFace mean CreateLanguageFont changes neither the character set nor the face.
// FolderLabel is the single word "Cartella:", and HeaderPrompt names the button inside «».
// VolumeOfVolumes keeps a leading space before its parentheses: with 3 and 3 it reads " (3 di 3)".
// Each text that takes a file name, path or number keeps the same %1 and %2 markers as the other
// catalogues.
const Language kItalian = {
    .tag = "it",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Avanzamento:",
            .FolderLabel = "Cartella:",
            .ExitButton = "Esci",
            .InstallButton = "Installa",
            .HeaderTitle = "Installazione",
            .HeaderPrompt = "Scegliere una cartella e fare clic su «Installa»",
            .GoToFolderOption = "Apri la cartella del programma al termine",
            .ChooseButton = "Sfoglia...",
            .RunOption = "Avvia il programma",
            .ChooseFolderPrompt = "Scegliere una cartella",
            .NoDataFile = "File di dati non trovato.",
            .NoOwnDataFile = "Il file di dati di questo programma di installazione non è stato trovato%1. Procurarsi una nuova copia del programma di installazione.",
            .VolumeOfVolumes = " (%1 di %2)",
            .ItemNotFound = "File non trovato \r\n%1",
            .BadSignature = "La firma del file di dati non è valida",
            .ArchiveUnreadable = "Impossibile leggere il file di dati",
            .CannotCreateFolder = "Impossibile creare la cartella",
            .RefusedName = "Nome file non valido \r\n%1",
            .DamagedData = "Il file di dati è danneggiato: %1. Procurarsi una nuova copia del programma di installazione.",
            .WarningCaption = "Avviso",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Impossibile creare il file %1",
            .CannotOpenFile = "Impossibile aprire il file %1",
            .StreamReadError = "Errore di lettura",
            .StreamWriteError = "Errore di scrittura",
            .UnableToCreateDirectory = "Impossibile creare la cartella",
        },
};
