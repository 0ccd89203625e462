// Simplified Chinese.
#include "platform/languages/languages.h"

// Catalogue for tag "zh-CN", fourteenth in the list. GB2312_CHARSET replaces lfCharSet, and the
// set fontFace makes CreateLanguageFont give Microsoft YaHei UI the measured cell height of the
// requested face, so a face 14 pixels high yields lfHeight 14. Colons are full-width.
// VolumeOfVolumes has no leading space and uses full-width parentheses: with 1 and 2 it reads
// "（1/2）". FullStop is "。".
const Language kChineseSimplified = {
    .tag = "zh-CN",
    .rightToLeft = false,
    .fontCharset = 134,  // GB2312_CHARSET
    .fontFace = L"Microsoft YaHei UI",
    .texts =
        {
            .ProcessLabel = "安装进度：",
            .FolderLabel = "安装文件夹：",
            .ExitButton = "退出",
            .InstallButton = "安装",
            .HeaderTitle = "安装程序",
            .HeaderPrompt = "请选择文件夹，然后单击“安装”。",
            .GoToFolderOption = "安装完成后打开程序文件夹",
            .ChooseButton = "浏览...",
            .RunOption = "运行程序",
            .ChooseFolderPrompt = "请选择文件夹",
            .NoDataFile = "找不到数据文件。",
            .NoOwnDataFile = "找不到此安装程序的数据文件%1。请重新获取安装程序。",
            .VolumeOfVolumes = "（%1/%2）",
            .ItemNotFound = "找不到文件\r\n%1",
            .BadSignature = "数据文件的签名无效",
            .ArchiveUnreadable = "无法读取数据文件",
            .CannotCreateFolder = "无法创建文件夹",
            .RefusedName = "文件名无效\r\n%1",
            .DamagedData = "数据文件已损坏：%1。请重新获取安装程序。",
            .WarningCaption = "警告",
            .OkButton = "确定",
            .FullStop = "。",
            .CannotCreateFile = "无法创建文件 %1",
            .CannotOpenFile = "无法打开文件 %1",
            .StreamReadError = "读取错误",
            .StreamWriteError = "写入错误",
            .UnableToCreateDirectory = "无法创建文件夹",
        },
};
