#pragma once

#include "tools/quadro/Trabalho.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

// Reads a folder's data files on a thread of its own and hands the rows to
// the user-interface thread in batches, so a folder of thousands of files
// fills the board while the window keeps answering. A new load, or the end
// of this object, stops the one under way; its late batches are dropped.
class CarregadorDePasta : public QObject {
    Q_OBJECT

public:
    explicit CarregadorDePasta(QObject* parent = nullptr);
    ~CarregadorDePasta() override;

    void carregar(const QString& pasta, bool recursivo);
    void cancelar();
    bool carregando() const { return m_thread != nullptr; }

    // The native paths of the data files in the folder, in the walk's order;
    // the folders that could not be read go to `falhas` as "path: reason".
    static QList<QByteArray> listar(const QString& pasta, bool recursivo, QStringList& falhas);

signals:
    void lote(const QList<Trabalho>& trabalhos);
    void progresso(int lidos, int total);
    void terminou(const QStringList& falhas);

private:
    void entregar(quint64 geracao, const std::function<void()>& passo);

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_parar;
    quint64 m_geracao = 0;
};
