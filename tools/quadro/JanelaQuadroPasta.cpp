#include "tools/quadro/JanelaQuadro.h"

#include "platform/runtime/NativeNames.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "tools/common/VisibleText.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

// The folder the board shows: chosen, read, read again, and followed while
// it is open.

void JanelaQuadro::montarLeitura()
{
    connect(&m_loader, &FolderLoader::batch, &m_modelo, &ModeloTrabalhos::append);
    connect(&m_loader, &FolderLoader::changes, &m_modelo, &ModeloTrabalhos::apply);
    // While a folder is read, its rows are put in order once a second, not
    // each as it comes: a sorted view places each run of new rows among its
    // own in a pass over all the rows after it, and at tens of thousands of
    // rows those passes cost more than the reading.
    m_ordenarNaLeitura.setInterval(1000);
    connect(&m_ordenarNaLeitura, &QTimer::timeout, this, [this] {
        if (m_filtro.sortColumn() >= 0)
            m_filtro.sort(m_filtro.sortColumn(), m_filtro.sortOrder());
    });
    connect(&m_loader, &FolderLoader::progress, this, [this](int lidos, int total) {
        if (lidos == 0) {
            m_modelo.reserve(total);
            m_filtro.setDynamicSortFilter(false);
            m_ordenarNaLeitura.start();
        }
        m_progresso->setRange(0, total);
        m_progresso->setValue(lidos);
        m_lendo->setText((m_loader.checking() ? QStringLiteral("Conferindo %1 de %2 arquivos")
                                              : QStringLiteral("Lendo %1 de %2 arquivos"))
                             .arg(lidos)
                             .arg(total));
    });
    connect(&m_loader, &FolderLoader::finished, this, [this](const QStringList& falhas) {
        m_ordenarNaLeitura.stop();
        m_filtro.setDynamicSortFilter(true);
        m_progresso->hide();
        m_lendo->hide();
        m_watcher.follow(m_pasta, m_subpastas->isChecked(), m_loader.takeWatch());
        // The folder itself that could not be read (a name mistyped, a
        // share not mounted) is the empty table's one message.
        const QString daPasta = visibleName(m_pasta) + QStringLiteral(": ");
        if (m_modelo.rowCount() == 0 && !falhas.isEmpty() && falhas.first().startsWith(daPasta))
            m_falhaDaPasta =
                QStringLiteral("Não foi possível abrir a pasta %1: %2. Ctrl+O escolhe outra pasta.")
                    .arg(NativeNames::readable(m_pasta), falhas.first().mid(daPasta.size()));
        else if (!falhas.isEmpty())
            dizer(
                QStringLiteral("Não foi possível ler: %1").arg(falhas.join(QStringLiteral("; "))));
        atualizarContagem();
    });

    // The folder gone, unreadable or looked at without inotify: said until it is over.
    connect(&m_watcher, &FolderWatcher::situationChanged, this, [this](const QString& texto) {
        m_situacao = texto;
        // A folder that is back is no longer one that could not be opened.
        if (texto.isEmpty())
            m_falhaDaPasta.clear();
        atualizarContagem();
    });
}

void JanelaQuadro::abrirPasta(const QString& pasta)
{
    m_pasta = pasta;
    // Written only when it changes, as below: each write saves the whole
    // file, synced, while the program starts.
    QSettings ajustes = configuracao();
    if (ajustes.value(QStringLiteral("pasta")).toByteArray() != NativeNames::encode(pasta))
        ajustes.setValue(QStringLiteral("pasta"), NativeNames::encode(pasta));
    setWindowTitle(QStringLiteral("%1 - %2").arg(titulo(), NativeNames::readable(pasta)));
    recarregar();
}

void JanelaQuadro::recarregar()
{
    if (m_pasta.isEmpty())
        return;
    QSettings ajustes = configuracao();
    if (!ajustes.contains(QStringLiteral("subpastas")) ||
        ajustes.value(QStringLiteral("subpastas")).toBool() != m_subpastas->isChecked())
        ajustes.setValue(QStringLiteral("subpastas"), m_subpastas->isChecked());
    m_watcher.stop();
    m_falhaDaPasta.clear();
    m_linhaEscolhida = false;
    m_modelo.clear();
    m_progresso->setRange(0, 0);
    m_progresso->show();
    m_lendo->setText(QStringLiteral("Lendo a pasta…"));
    m_lendo->show();
    m_loader.load(m_pasta, m_subpastas->isChecked());
}

void JanelaQuadro::escolherPasta()
{
    const std::optional<QString> escolhida =
        FileChooser::folder(this, QStringLiteral("Escolher a pasta dos arquivos de clientes"),
                            m_pasta.isEmpty() ? QDir::homePath() : m_pasta);
    if (escolhida)
        abrirPasta(*escolhida);
}
