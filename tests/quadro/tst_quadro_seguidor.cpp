#include "tests/quadro/PastaDeTeste.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/FolderWatcher.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// One way a file of the folder changes: the new record written to `caminho`,
// or the file taken away; true when the change was made.
using Mudanca = bool (*)(const PastaDeTeste& pasta, const QByteArray& caminho,
                         const QByteArray& novo);

// Same length, same inode: only the modification time tells.
bool gravadoNoLugar(const PastaDeTeste&, const QByteArray& caminho, const QByteArray& novo)
{
    return RawNames::overwrite(caminho, novo);
}

bool gravadoERenomeado(const PastaDeTeste& pasta, const QByteArray& caminho, const QByteArray& novo)
{
    const QByteArray temporario = pasta.caminho(".hoje.DGR.tmp");
    return RawNames::writeFile(temporario, novo) &&
           std::rename(temporario.constData(), caminho.constData()) == 0;
}

bool copiado(const PastaDeTeste&, const QByteArray& caminho, const QByteArray& novo)
{
    return RawNames::writeFile(caminho, novo);
}

bool apagado(const PastaDeTeste&, const QByteArray& caminho, const QByteArray&)
{
    return ::unlink(caminho.constData()) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Mudanca)

// A board that follows its folder: each kind of change reaches its row within
// a second, and only the changed file is read again.
class TstQuadroSeguidor : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDeTeste> m_pasta;
    std::unique_ptr<ModeloTrabalhos> m_modelo;
    std::unique_ptr<FolderWatcher> m_watcher;

    QString cliente(const QByteArray& nome) const
    {
        const int linha = m_modelo->linhaDe(m_pasta->caminho(nome));
        return linha < 0 ? QString() : m_modelo->trabalho(linha).nome();
    }

private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaDeTeste>();
        m_pasta->criar();
        m_modelo = std::make_unique<ModeloTrabalhos>();
        FolderLoader carregador;
        connect(&carregador, &FolderLoader::batch, m_modelo.get(), &ModeloTrabalhos::acrescentar);
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(m_pasta->dir.path(), false);
        QVERIFY(fim.wait(10000));
        m_watcher = std::make_unique<FolderWatcher>(m_modelo.get());
        m_watcher->follow(m_pasta->dir.path(), false);
    }

    void cleanup()
    {
        m_watcher.reset();
        m_modelo.reset();
        m_pasta.reset();
    }

    void mudancas_data()
    {
        QTest::addColumn<Mudanca>("mudanca");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("linhas");
        QTest::newRow("gravado no lugar")
            << &gravadoNoLugar << QByteArray("hoje.DGR") << QStringLiteral("João Alterado") << 10;
        // The name from an old disk cannot be given to Qt's watcher, and a
        // write in place changes no name in the folder.
        QTest::newRow("nome de disco antigo, gravado no lugar")
            << &gravadoNoLugar << QByteArray(PastaDeTeste::kNomeAntigo)
            << QStringLiteral("João Alterado") << 10;
        QTest::newRow("gravado e renomeado") << &gravadoERenomeado << QByteArray("hoje.DGR")
                                             << QStringLiteral("João Alterado") << 10;
        QTest::newRow("copiado para a pasta")
            << &copiado << QByteArray("novo.DGR") << QStringLiteral("João Alterado") << 11;
        QTest::newRow("apagado") << &apagado << QByteArray("passado.DGR") << QString() << 9;
    }

    void mudancas()
    {
        QFETCH(Mudanca, mudanca);
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, esperado);
        QFETCH(int, linhas);
        QSignalSpy recargas(m_modelo.get(), &QAbstractItemModel::modelReset);
        const auto textoDeOutraLinha = [&] {
            return m_modelo->trabalho(m_modelo->linhaDe(m_pasta->caminho("semana.dgr")))
                .busca()
                .constData();
        };
        const char* antes = textoDeOutraLinha();

        const QByteArray novo =
            RecordFiles::recordBytes({{"Nome", QStringLiteral("João Alterado")}});
        const QByteArray caminho = m_pasta->caminho(arquivo);
        QVERIFY(mudanca(*m_pasta, caminho, novo));
        QTRY_COMPARE_WITH_TIMEOUT(cliente(arquivo), esperado, 1000);
        QCOMPARE(m_modelo->rowCount(), linhas);
        QCOMPARE(recargas.count(), 0);
        QCOMPARE(textoDeOutraLinha(), antes);

        // The file stays followed after its change: a second save shows too.
        if (!esperado.isEmpty()) {
            QVERIFY(RawNames::overwrite(
                caminho, RecordFiles::recordBytes({{"Nome", QStringLiteral("Segunda")}})));
            QTRY_COMPARE_WITH_TIMEOUT(cliente(arquivo), QStringLiteral("Segunda"), 1000);
        }
    }
};

QTEST_GUILESS_MAIN(TstQuadroSeguidor)
#include "tst_quadro_seguidor.moc"
