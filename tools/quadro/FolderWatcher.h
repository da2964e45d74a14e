#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class ModeloTrabalhos;

// Keeps the board's rows in step with the folder while it is shown: a file
// saved from Tipolux (by renaming a new file over it or by writing it in
// place), copied in or removed has its row follow, without reading the files
// that did not change.
//
// The folders are watched for names that come and go; the files themselves,
// up to a number the system's watch limit easily allows, for writes in place.
// After any change the folder's names are listed again and compared with the
// rows by inode, size and modification time; only the files whose identity
// changed are read.
class SeguidorDePasta : public QObject {
    Q_OBJECT

public:
    explicit SeguidorDePasta(ModeloTrabalhos* modelo, QObject* parent = nullptr);

    // Starts following the folder; the rows must have been loaded from it.
    // Changes made while they were loaded are picked up at once.
    void seguir(const QString& pasta, bool recursivo);
    void parar();

    static constexpr int kMaximoDeArquivosVigiados = 4000;

signals:
    // After every comparison that changed rows.
    void atualizado();

private:
    void comparar();
    void vigiar(const QStringList& pastas, const QStringList& arquivos);

    ModeloTrabalhos* m_modelo;
    QFileSystemWatcher m_vigia;
    QTimer m_espera;
    QString m_pasta;
    bool m_recursivo = false;
    bool m_ativo = false;
};
