// Traditional Chinese.
#include "platform/languages/languages.h"

const Language kChineseTraditional = {
    .tag = "zh-TW",
    .rightToLeft = false,
    .fontCharset = 136,  // CHINESEBIG5_CHARSET
    .fontFace = L"Microsoft JhengHei UI",
    .texts =
        {
            .ProcessLabel = "安裝進度：",
            .FolderLabel = "安裝資料夾：",
            .ExitButton = "結束",
            .InstallButton = "安裝",
            .HeaderTitle = "安裝程式",
            .HeaderPrompt = "請選擇資料夾，然後按一下「安裝」。",
            .GoToFolderOption = "安裝完成後開啟程式資料夾",
            .ChooseButton = "瀏覽...",
            .RunOption = "執行程式",
            .ChooseFolderPrompt = "請選擇資料夾",
            .NoDataFile = "找不到資料檔。",
            .NoOwnDataFile = "找不到此安裝程式的資料檔%1。請重新取得安裝程式。",
            .VolumeOfVolumes = "（%1/%2）",
            .ItemNotFound = "找不到檔案\r\n%1",
            .BadSignature = "資料檔的簽章無效",
            .ArchiveUnreadable = "無法讀取資料檔",
            .CannotCreateFolder = "無法建立資料夾",
            .RefusedName = "檔案名稱無效\r\n%1",
            .DamagedData = "資料檔已損毀：%1。請重新取得安裝程式。",
            .WarningCaption = "警告",
            .OkButton = "確定",
            .FullStop = "。",
            .CannotCreateFile = "無法建立檔案 %1",
            .CannotOpenFile = "無法開啟檔案 %1",
            .StreamReadError = "讀取錯誤",
            .StreamWriteError = "寫入錯誤",
            .UnableToCreateDirectory = "無法建立資料夾",
        },
};
