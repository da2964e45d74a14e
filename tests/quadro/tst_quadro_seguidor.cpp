#include "tests/quadro/PastaDeTeste.h"
#include "tools/quadro/CarregadorDePasta.h"
#include "tools/quadro/ModeloTrabalhos.h"
#include "tools/quadro/SeguidorDePasta.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>

// A board that follows its folder: each kind of change reaches its row within
// a second, and only the changed file is read again.
class TstQuadroSeguidor : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDeTeste> m_pasta;
    std::unique_ptr<ModeloTrabalhos> m_modelo;
    std::unique_ptr<SeguidorDePasta> m_seguidor;

    QString cliente(const QByteArray& nome) const
    {
        const int linha = m_modelo->linhaDe(m_pasta->caminho(nome));
        return linha < 0 ? QString() : m_modelo->trabalho(linha).nome;
    }

public:
    enum class Mudanca { EmLugar, PorRenomeacao, Copia, Remocao };
    Q_ENUM(Mudanca)

private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaDeTeste>();
        m_pasta->criar();
        m_modelo = std::make_unique<ModeloTrabalhos>();
        CarregadorDePasta carregador;
        connect(&carregador, &CarregadorDePasta::lote, m_modelo.get(),
                &ModeloTrabalhos::acrescentar);
        QSignalSpy fim(&carregador, &CarregadorDePasta::terminou);
        carregador.carregar(m_pasta->dir.path(), false);
        QVERIFY(fim.wait(10000));
        m_seguidor = std::make_unique<SeguidorDePasta>(m_modelo.get());
        m_seguidor->seguir(m_pasta->dir.path(), false);
    }

    void cleanup()
    {
        m_seguidor.reset();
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
            << Mudanca::EmLugar << QByteArray("hoje.DGR") << QStringLiteral("João Alterado") << 10;
        QTest::newRow("gravado e renomeado") << Mudanca::PorRenomeacao << QByteArray("hoje.DGR")
                                             << QStringLiteral("João Alterado") << 10;
        QTest::newRow("copiado para a pasta")
            << Mudanca::Copia << QByteArray("novo.DGR") << QStringLiteral("João Alterado") << 11;
        QTest::newRow("apagado") << Mudanca::Remocao << QByteArray("passado.DGR") << QString() << 9;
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
                .busca.constData();
        };
        const QChar* antes = textoDeOutraLinha();

        const QByteArray novo =
            RecordFiles::recordBytes({{"Nome", QStringLiteral("João Alterado")}});
        const QByteArray caminho = m_pasta->caminho(arquivo);
        switch (mudanca) {
        case Mudanca::EmLugar:
            // Same length, same inode: only the modification time tells.
            QVERIFY(RawNames::overwrite(caminho, novo));
            break;
        case Mudanca::PorRenomeacao: {
            const QByteArray temporario = m_pasta->caminho(".hoje.DGR.tmp");
            QVERIFY(RawNames::writeFile(temporario, novo));
            QCOMPARE(std::rename(temporario.constData(), caminho.constData()), 0);
            break;
        }
        case Mudanca::Copia:
            QVERIFY(RawNames::writeFile(caminho, novo));
            break;
        case Mudanca::Remocao:
            QCOMPARE(::unlink(caminho.constData()), 0);
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(cliente(arquivo), esperado, 1000);
        QCOMPARE(m_modelo->rowCount(), linhas);
        QCOMPARE(recargas.count(), 0);
        QCOMPARE(textoDeOutraLinha(), antes);

        // The file stays followed after its change: a second save shows too.
        if (mudanca != Mudanca::Remocao) {
            QVERIFY(RawNames::overwrite(
                caminho, RecordFiles::recordBytes({{"Nome", QStringLiteral("Segunda")}})));
            QTRY_COMPARE_WITH_TIMEOUT(cliente(arquivo), QStringLiteral("Segunda"), 1000);
        }
    }
};

QTEST_GUILESS_MAIN(TstQuadroSeguidor)
#include "tst_quadro_seguidor.moc"
