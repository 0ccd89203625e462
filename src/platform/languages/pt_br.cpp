// Brazilian Portuguese.
#include "platform/languages/languages.h"

// Catalogue for tag "pt-BR", with a hyphen and a capitalized region. It sits tenth in the list,
// between "pl" and "ru". Its font fields leave the requested font as described, and the dialogs
// are not mirrored. VolumeOfVolumes keeps the leading space: with 1 and 2 it reads " (1 de 2)".
// ItemNotFound and RefusedName place "\r\n" before %1, so the file name appears on a separate
// line. Each remaining text keeps the same %1 markers as the other catalogues.
const Language kPortugueseBrazil = {
    .tag = "pt-BR",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Progresso:",
            .FolderLabel = "Pasta de destino:",
            .ExitButton = "Sair",
            .InstallButton = "Instalar",
            .HeaderTitle = "Instalação",
            .HeaderPrompt = "Escolha uma pasta e clique em \"Instalar\"",
            .GoToFolderOption = "Abrir a pasta do programa após a instalação",
            .ChooseButton = "Procurar...",
            .RunOption = "Executar o programa",
            .ChooseFolderPrompt = "Escolha uma pasta",
            .NoDataFile = "O arquivo de dados não foi encontrado.",
            .NoOwnDataFile = "O arquivo de dados deste instalador não foi encontrado%1. Obtenha uma nova cópia do instalador.",
            .VolumeOfVolumes = " (%1 de %2)",
            .ItemNotFound = "Arquivo não encontrado \r\n%1",
            .BadSignature = "A assinatura do arquivo de dados é inválida",
            .ArchiveUnreadable = "Não é possível ler o arquivo de dados",
            .CannotCreateFolder = "Não é possível criar a pasta",
            .RefusedName = "Nome de arquivo inválido \r\n%1",
            .DamagedData = "O arquivo de dados está danificado: %1. Obtenha uma nova cópia do instalador.",
            .WarningCaption = "Aviso",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Não é possível criar o arquivo %1",
            .CannotOpenFile = "Não é possível abrir o arquivo %1",
            .StreamReadError = "Erro de leitura",
            .StreamWriteError = "Erro de gravação",
            .UnableToCreateDirectory = "Não é possível criar a pasta",
        },
};
