#pragma once

#include "tools/quadro/FiltroTrabalhos.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/FolderWatcher.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QMainWindow>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;

// "Tipolux - Quadro de Trabalhos": every client file of a folder in one
// table, searched as one types, and opened in Tipolux with Enter.
class JanelaQuadro : public QMainWindow {
    Q_OBJECT

public:
    explicit JanelaQuadro(QWidget* parent = nullptr);

    // Shows the folder's files, and remembers it for the next start.
    void abrirPasta(const QString& pasta);
    QString pasta() const { return m_pasta; }

    ModeloTrabalhos& modelo() { return m_modelo; }
    FiltroTrabalhos& filtro() { return m_filtro; }
    FolderLoader& loader() { return m_loader; }
    FolderWatcher& watcher() { return m_watcher; }

private:
    void montarBarra();
    void recarregar();
    void escolherPasta();
    void abrirTrabalho(const QModelIndex& visivel);
    void abrirDaBusca();
    void exportar();
    void imprimir();
    void alternarProximos(bool ligado);
    void atualizarContagem();
    void avisar(const QString& texto);

    ModeloTrabalhos m_modelo;
    FiltroTrabalhos m_filtro;
    FolderLoader m_loader;
    FolderWatcher m_watcher;
    QTimer m_relogio;
    QString m_pasta;
    QTableView* m_tabela;
    QLineEdit* m_busca;
    QCheckBox* m_subpastas;
    QCheckBox* m_proximos;
    QLabel* m_nomeDaPasta;
    QLabel* m_contagem;
    QProgressBar* m_progresso;
};
