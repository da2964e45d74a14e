#pragma once

#include "tools/quadro/FiltroTrabalhos.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/FolderWatcher.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QMainWindow>
#include <QSettings>
#include <QTimer>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class TabelaTrabalhos;

// "Tipolux - Quadro de Trabalhos": every client file of a folder in one
// table, searched as one types, and opened in Tipolux with Enter. It opens
// on the coming jobs, today's first, and remembers for the person how they
// left it: the folder, the order, the switches, the columns and the size.
// Its handlers live in files of their own by subject, its commands bound
// through the failure guard (platform/widgets/shell/BindCommand.h):
// JanelaQuadro.cpp (building: controls, commands, menus, status bar),
// JanelaQuadroPasta.cpp (the folder read and followed), JanelaQuadroBusca.cpp
// (the search box and the switches), JanelaQuadroContagem.cpp (the counts and
// the empty table's line), JanelaQuadroTrabalho.cpp (a job opened, its
// folder, copying), JanelaQuadroExportar.cpp, JanelaQuadroImprimir.cpp,
// JanelaQuadroLegenda.cpp, JanelaQuadroAjustes.cpp (the settings kept) and
// JanelaQuadroLeitor.cpp (what a screen reader hears).
class JanelaQuadro : public QMainWindow {
    Q_OBJECT

public:
    explicit JanelaQuadro(QWidget* parent = nullptr);
    ~JanelaQuadro() override;

    // Shows the folder's files, and remembers it for the next start.
    void abrirPasta(const QString& pasta);
    QString pasta() const { return m_pasta; }

    ModeloTrabalhos& modelo() { return m_modelo; }
    FiltroTrabalhos& filtro() { return m_filtro; }
    FolderLoader& loader() { return m_loader; }
    FolderWatcher& watcher() { return m_watcher; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window's title, also the name of its printed list.
    static QString titulo();
    // "1 arquivo com problema", "3 arquivos com problema".
    static QString arquivosComProblema(int quantos);

    void montarComandos();
    void montarMenuDeColunas();
    void montarBarraDeStatus();
    // In JanelaQuadroPasta.cpp: the loader's and the follower's news.
    void montarLeitura();
    // In JanelaQuadroLeitor.cpp: what a screen reader finds and hears.
    static void exposeStatusBar();
    void anunciarContagem();
    // In JanelaQuadroAjustes.cpp: the settings kept for the person.
    static QSettings configuracao();
    void restaurarAjustes();
    void guardarAjustes() const;
    // Sorts by the board's column, shown or hidden.
    void ordenar(int coluna, Qt::SortOrder ordem);
    void marcarOrdem();
    void tamanhoInicial();

    void recarregar();
    void sair();
    void escolherPasta();
    void abrirTrabalho(const QModelIndex& visivel);
    void abrirAtual();
    void abrirPastaDoAtual();
    void copiar();
    void procurar();
    void limparBusca();
    void exportarVisiveis();
    void exportarTodosOsCampos();
    void exportarPlanilha(bool todosOsCampos);
    void imprimir();
    void mostrarLegenda();
    void alternarProximos();
    void atualizarContagem();
    // The empty table's line after a search that found nothing in sight.
    QString avisoDaBusca() const;
    void mostrarSituacao();
    void manterPrimeiraLinha();
    void avisar(const QString& texto);
    void dizer(const QString& texto);

    ModeloTrabalhos m_modelo;
    FiltroTrabalhos m_filtro;
    FolderLoader m_loader;
    FolderWatcher m_watcher;
    QTimer m_relogio;
    QTimer m_ordenarNaLeitura;
    // Waits for a pause in the counts before the new one is announced.
    QTimer m_anuncio;
    QString m_pasta;
    // What the follower says of the folder (gone, unreadable), and what of
    // it the status bar shows now.
    QString m_situacao;
    QString m_situacaoNaBarra;
    // Why the folder itself could not be read at its last load.
    QString m_falhaDaPasta;
    TabelaTrabalhos* m_tabela;
    QLineEdit* m_busca;
    QCheckBox* m_subpastas;
    QCheckBox* m_proximos;
    QCheckBox* m_problemas;
    QLabel* m_lendo;
    QLabel* m_comProblema;
    QLabel* m_contagem;
    QProgressBar* m_progresso;
    QMenu* m_menuDaLinha = nullptr;
    QMenu* m_menuDeColunas = nullptr;
    QList<QAction*> m_comandosDaBusca;
    bool m_linhaEscolhida = false;
};
