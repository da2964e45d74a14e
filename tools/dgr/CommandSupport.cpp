#include "tools/dgr/CommandSupport.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"
#include "tools/common/FolderWalk.h"
#include "tools/common/Output.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/ExitCodes.h"
#include "tools/dgr/Progress.h"

std::optional<LeituraDgr> readForCommand(const QByteArray& nativePath, Diagnostics& diagnostics)
{
    try {
        LeituraDgr leitura = lerDgr(nativePath.constData());
        if (leitura.estado == LeituraDgr::Estado::Danificado) {
            diagnostics.failure(NativeNames::decode(nativePath),
                                QStringLiteral("arquivo danificado: %1 bytes, um registro tem %2")
                                    .arg(leitura.tamanho)
                                    .arg(kTamanhoRegistro));
            return std::nullopt;
        }
        return leitura;
    } catch (const ReadFailure& e) {
        diagnostics.failure(NativeNames::decode(nativePath), e.reason());
        return std::nullopt;
    }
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
