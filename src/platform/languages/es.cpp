// Spanish.
#include "platform/languages/languages.h"

// Catalogue for tag "es", fourth in the list. It is laid out left to right. Its DEFAULT_CHARSET
// and null fontFace make CreateLanguageFont return the requested font unchanged. The button name
// in HeaderPrompt is set in Spanish angle quotes, «Instalar». VolumeOfVolumes keeps the leading
// space of the other catalogues: with 1 and 4 it reads " (1 de 4)". In ItemNotFound and
// RefusedName, "\r\n" sits after a space and before %1, which puts the file name on its own line.
const Language kSpanish = {
    .tag = "es",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Progreso:",
            .FolderLabel = "Carpeta de destino:",
            .ExitButton = "Salir",
            .InstallButton = "Instalar",
            .HeaderTitle = "Instalación",
            .HeaderPrompt = "Elija una carpeta y haga clic en «Instalar»",
            .GoToFolderOption = "Abrir la carpeta del programa al terminar",
            .ChooseButton = "Examinar...",
            .RunOption = "Ejecutar el programa",
            .ChooseFolderPrompt = "Elija una carpeta",
            .NoDataFile = "No se encontró el archivo de datos.",
            .NoOwnDataFile = "No se encontró el archivo de datos de este programa de instalación%1. Obtenga una nueva copia del programa de instalación.",
            .VolumeOfVolumes = " (%1 de %2)",
            .ItemNotFound = "No se encontró el archivo \r\n%1",
            .BadSignature = "La firma del archivo de datos no es válida",
            .ArchiveUnreadable = "No se puede leer el archivo de datos",
            .CannotCreateFolder = "No se puede crear la carpeta",
            .RefusedName = "Nombre de archivo no válido \r\n%1",
            .DamagedData = "El archivo de datos está dañado: %1. Obtenga una nueva copia del programa de instalación.",
            .WarningCaption = "Advertencia",
            .OkButton = "Aceptar",
            .FullStop = ".",
            .CannotCreateFile = "No se puede crear el archivo %1",
            .CannotOpenFile = "No se puede abrir el archivo %1",
            .StreamReadError = "Error de lectura",
            .StreamWriteError = "Error de escritura",
            .UnableToCreateDirectory = "No se puede crear la carpeta",
        },
};
