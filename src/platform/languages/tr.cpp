// Turkish.
#include "platform/languages/languages.h"

// Catalogue for tag "tr", twelfth in the list. Its font fields leave the requested font as it is.
// Turkish grammar puts %1 first in CannotCreateFile and CannotOpenFile ("%1 dosyası ..."), so code
// that fills these texts cannot rely on where the marker sits. VolumeOfVolumes uses bare numbers:
// with 1 and 3 it reads " (1/3)". HeaderPrompt sets the button name in straight double quotes,
// escaped in the literal.
const Language kTurkish = {
    .tag = "tr",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "İlerleme:",
            .FolderLabel = "Hedef klasör:",
            .ExitButton = "Çıkış",
            .InstallButton = "Yükle",
            .HeaderTitle = "Program kurulumu",
            .HeaderPrompt = "Bir klasör seçip \"Yükle\" düğmesine tıklayın",
            .GoToFolderOption = "Kurulumdan sonra program klasörünü aç",
            .ChooseButton = "Gözat...",
            .RunOption = "Programı çalıştır",
            .ChooseFolderPrompt = "Bir klasör seçin",
            .NoDataFile = "Veri dosyası bulunamadı.",
            .NoOwnDataFile = "Bu kurulumun veri dosyası bulunamadı%1. Kurulumun yeni bir kopyasını edinin.",
            .VolumeOfVolumes = " (%1/%2)",
            .ItemNotFound = "Dosya bulunamadı \r\n%1",
            .BadSignature = "Veri dosyasının imzası geçersiz",
            .ArchiveUnreadable = "Veri dosyası okunamıyor",
            .CannotCreateFolder = "Klasör oluşturulamıyor",
            .RefusedName = "Geçersiz dosya adı \r\n%1",
            .DamagedData = "Veri dosyası bozuk: %1. Kurulumun yeni bir kopyasını edinin.",
            .WarningCaption = "Uyarı",
            .OkButton = "Tamam",
            .FullStop = ".",
            .CannotCreateFile = "%1 dosyası oluşturulamıyor",
            .CannotOpenFile = "%1 dosyası açılamıyor",
            .StreamReadError = "Okuma hatası",
            .StreamWriteError = "Yazma hatası",
            .UnableToCreateDirectory = "Klasör oluşturulamıyor",
        },
};
