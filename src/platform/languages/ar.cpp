// Arabic: the window and the dialogs are mirrored. A text that ends in
// punctuation ends with a right-to-left mark too, so that the punctuation
// stays at its left end wherever the text is laid out left to right; a
// file name or path is embedded left to right (U+202A ... U+202C), so that
// its backslashes stay where they are.
#include "platform/languages/languages.h"

const Language kArabic = {
    .tag = "ar",
    .rightToLeft = true,
    .fontCharset = 178,  // ARABIC_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "التقدم:\u200f",
            .FolderLabel = "مجلد التثبيت:\u200f",
            .ExitButton = "خروج",
            .InstallButton = "تثبيت",
            .HeaderTitle = "تثبيت البرنامج",
            .HeaderPrompt = "اختر مجلداً ثم انقر فوق \"تثبيت\"\u200f",
            .GoToFolderOption = "فتح مجلد البرنامج بعد التثبيت",
            .ChooseButton = "استعراض...\u200f",
            .RunOption = "تشغيل البرنامج",
            .ChooseFolderPrompt = "اختر مجلداً",
            .NoDataFile = "لم يتم العثور على ملف البيانات.\u200f",
            .NoOwnDataFile = "لم يتم العثور على ملف البيانات الخاص بهذا الإعداد%1. احصل على نسخة جديدة من الإعداد.\u200f",
            .VolumeOfVolumes = " (%1 من %2)\u200f",
            .ItemNotFound = "لم يتم العثور على الملف \r\n\u202a%1\u202c",
            .BadSignature = "توقيع ملف البيانات غير صالح",
            .ArchiveUnreadable = "تعذرت قراءة ملف البيانات",
            .CannotCreateFolder = "تعذر إنشاء المجلد",
            .RefusedName = "اسم ملف غير صالح \r\n\u202a%1\u202c",
            .DamagedData = "ملف البيانات تالف: \u202a%1\u202c. احصل على نسخة جديدة من الإعداد.\u200f",
            .UninstallQuestion = "هل تريد إزالة \u202a%1\u202c من هذا الكمبيوتر؟\u200f",
            .RemovingFiles = "جارٍ إزالة الملفات...\u200f",
            .FilesInUse = "تعذرت إزالة هذه الملفات لأن برنامجاً يستخدمها:\u200f\r\n%1",
            .DamagedRecord = "قائمة ما تم تثبيته في \u202a%1\u202c تالفة أو تم تغييرها. لم تتم إزالة أي شيء.\u200f",
            .WarningCaption = "تحذير",
            .OkButton = "موافق",
            .FullStop = ".",
            .CannotCreateFile = "تعذر إنشاء الملف \u202a%1\u202c",
            .CannotOpenFile = "تعذر فتح الملف \u202a%1\u202c",
            .StreamReadError = "خطأ في القراءة",
            .StreamWriteError = "خطأ في الكتابة",
            .UnableToCreateDirectory = "تعذر إنشاء المجلد",
            .YesButton = "نعم",
            .NoButton = "لا",
            .CannotRegister = "تعذر تسجيل \u202a%1\u202c في قائمة البرامج المثبتة",
        },
};
