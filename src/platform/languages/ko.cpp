// Korean.
#include "platform/languages/languages.h"

// Catalogue for tag "ko", eighth in the list. HANGUL_CHARSET replaces lfCharSet, and the set
// fontFace makes CreateLanguageFont give Malgun Gothic the cell height of the face the dialog was
// laid out in. For example, a request of lfHeight -12 whose face measures 15 pixels high becomes
// lfHeight 15 in Malgun Gothic. Button names are set in square brackets, as in [설치].
// VolumeOfVolumes uses bare numbers, e.g. " (1/2)". CannotCreateFile and CannotOpenFile put %1
// first.
const Language kKorean = {
    .tag = "ko",
    .rightToLeft = false,
    .fontCharset = 129,  // HANGUL_CHARSET
    .fontFace = L"Malgun Gothic",
    .texts =
        {
            .ProcessLabel = "진행 상황:",
            .FolderLabel = "설치 폴더:",
            .ExitButton = "종료",
            .InstallButton = "설치",
            .HeaderTitle = "프로그램 설치",
            .HeaderPrompt = "폴더를 선택하고 [설치]를 클릭하십시오.",
            .GoToFolderOption = "설치 후 프로그램 폴더 열기",
            .ChooseButton = "찾아보기...",
            .RunOption = "프로그램 실행",
            .ChooseFolderPrompt = "폴더를 선택하십시오",
            .NoDataFile = "데이터 파일을 찾을 수 없습니다.",
            .NoOwnDataFile = "이 설치 프로그램의 데이터 파일을 찾을 수 없습니다%1. 설치 프로그램의 새 복사본을 받으십시오.",
            .VolumeOfVolumes = " (%1/%2)",
            .ItemNotFound = "파일을 찾을 수 없습니다\r\n%1",
            .BadSignature = "데이터 파일의 서명이 잘못되었습니다",
            .ArchiveUnreadable = "데이터 파일을 읽을 수 없습니다",
            .CannotCreateFolder = "폴더를 만들 수 없습니다",
            .RefusedName = "잘못된 파일 이름입니다\r\n%1",
            .DamagedData = "데이터 파일이 손상되었습니다: %1. 설치 프로그램의 새 복사본을 받으십시오.",
            .WarningCaption = "경고",
            .OkButton = "확인",
            .FullStop = ".",
            .CannotCreateFile = "%1 파일을 만들 수 없습니다",
            .CannotOpenFile = "%1 파일을 열 수 없습니다",
            .StreamReadError = "읽기 오류",
            .StreamWriteError = "쓰기 오류",
            .UnableToCreateDirectory = "폴더를 만들 수 없습니다",
        },
};
