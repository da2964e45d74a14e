#include "tools/dgr/CommandSupport.h"

#include "platform/files/FolderWalk.h"
#include "platform/runtime/FailureReason.h"
#include "platform/runtime/NativeNames.h"
#include "tools/common/Output.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/ExitCodes.h"
#include "tools/dgr/Progress.h"

std::optional<LeituraDgr> readForCommand(const QByteArray& nativePath, Diagnostics& diagnostics)
{
    LeituraDgr leitura = lerDgr(nativePath.constData());
    switch (leitura.estado) {
    case EstadoDoArquivo::Registro:
    case EstadoDoArquivo::Vazio:
        return leitura;
    case EstadoDoArquivo::Danificado:
    case EstadoDoArquivo::Ilegivel:
        diagnostics.failure(NativeNames::decode(nativePath), leitura.motivo);
        break;
    }
    return std::nullopt;
}

void walkFolders(const QStringList& folders, bool recursive, bool withProgress,
                 const std::function<void(const QByteArray&)>& visit, Diagnostics& diagnostics)
{
    Progress progress(diagnostics, withProgress);
    FolderWalk walk;
    walk.recursive = recursive;
    walk.file = [&](const QByteArray& path) {
        progress.advance();
        visit(path);
    };
    walk.failure = [&](const QByteArray& folder, int error) {
        diagnostics.failure(NativeNames::decode(folder), failureReason(error));
    };
    for (const QString& folder : folders)
        walk.run(folder);
}

int finish(Output& output, Diagnostics& diagnostics)
{
    if (!output.flush())
        diagnostics.error(
            QStringLiteral("não foi possível escrever a saída: %1").arg(output.reason()));
    return diagnostics.anyFailure() ? kFailure : kSuccess;
}

QString fileBytesHelp()
{
    return QStringLiteral(
        "\"file\" é o nome como se lê; \"file_bytes\", o mesmo nome nos seus bytes exatos,\n"
        "para um programa achar o arquivo de novo mesmo quando dois nomes se leem\n"
        "iguais: cada byte que não é UTF-8 (num nome vindo de um disco antigo, em\n"
        "Windows-1252) aparece como \\udcXX, com XX o byte em hexadecimal minúsculo,\n"
        "a barra invertida como \\\\, e o resto como está.");
}
