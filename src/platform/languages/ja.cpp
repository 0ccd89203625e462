// Japanese.
#include "platform/languages/languages.h"

// Catalogue for tag "ja", seventh in the list. Its fontCharset, SHIFTJIS_CHARSET, replaces
// lfCharSet. Because fontFace is set, CreateLanguageFont first measures the requested face's cell.
// For example, a font asked for with lfHeight -11 in a face whose tmHeight is 13 becomes Yu Gothic
// UI with lfHeight 13, a 13-pixel cell rather than 11-pixel letters. FullStop is the ideographic
// "。". VolumeOfVolumes uses bare numbers: with 2 and 3 it reads " (2/3)".
const Language kJapanese = {
    .tag = "ja",
    .rightToLeft = false,
    .fontCharset = 128,  // SHIFTJIS_CHARSET
    .fontFace = L"Yu Gothic UI",
    .texts =
        {
            .ProcessLabel = "進行状況:",
            .FolderLabel = "インストール先:",
            .ExitButton = "終了",
            .InstallButton = "インストール",
            .HeaderTitle = "セットアップ",
            .HeaderPrompt = "フォルダーを選んで [インストール] をクリック",
            .GoToFolderOption = "インストール後にプログラムのフォルダーを開く",
            .ChooseButton = "参照...",
            .RunOption = "プログラムを起動する",
            .ChooseFolderPrompt = "フォルダーを選択してください",
            .NoDataFile = "データ ファイルが見つかりません。",
            .NoOwnDataFile = "このセットアップのデータ ファイルが見つかりません%1。セットアップを入手し直してください。",
            .VolumeOfVolumes = " (%1/%2)",
            .ItemNotFound = "ファイルが見つかりません\r\n%1",
            .BadSignature = "データ ファイルの署名が正しくありません",
            .ArchiveUnreadable = "データ ファイルを読み取れません",
            .CannotCreateFolder = "フォルダーを作成できません",
            .RefusedName = "無効なファイル名です\r\n%1",
            .DamagedData = "データ ファイルが壊れています: %1。セットアップを入手し直してください。",
            .WarningCaption = "警告",
            .OkButton = "OK",
            .FullStop = "。",
            .CannotCreateFile = "ファイル %1 を作成できません",
            .CannotOpenFile = "ファイル %1 を開けません",
            .StreamReadError = "読み取りエラー",
            .StreamWriteError = "書き込みエラー",
            .UnableToCreateDirectory = "フォルダーを作成できません",
        },
};
