#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/Progresso.h"

#include <QBuffer>
#include <QTest>

class TestDiagnostico : public QObject {
    Q_OBJECT
private slots:
    void progressOnlyOnATerminalAndAboveTheThreshold_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("arquivos");
        QTest::addColumn<bool>("mostrado");
        QTest::newRow("terminal, few files") << true << int(Progresso::kLimiar) << false;
        QTest::newRow("terminal, many files") << true << 1000 << true;
        QTest::newRow("pipe, many files") << false << 1000 << false;
    }
    void progressOnlyOnATerminalAndAboveTheThreshold()
    {
        QFETCH(bool, terminal);
        QFETCH(int, arquivos);
        QFETCH(bool, mostrado);
        QBuffer erros;
        erros.open(QIODevice::WriteOnly);
        Diagnostico diagnostico(erros, terminal, QStringLiteral("tipolux-dgr"));
        {
            Progresso progresso(diagnostico, true);
            for (int i = 0; i < arquivos; ++i)
                progresso.avancar();
        }
        const QString texto = QString::fromUtf8(erros.data());
        QCOMPARE(texto.contains(QStringLiteral("1000 arquivos lidos")), mostrado);
        // The line is wiped at the end, so nothing is left for the prompt.
        if (mostrado)
            QVERIFY(texto.endsWith(QStringLiteral("\r\x1b[K")));
        QVERIFY(!diagnostico.houveFalha());
    }

    // A failure in the middle of a long export must appear on a line of its
    // own, not glued to the progress counter.
    void failureWhileProgressIsShown()
    {
        QBuffer erros;
        erros.open(QIODevice::WriteOnly);
        Diagnostico diagnostico(erros, true, QStringLiteral("tipolux-dgr"));
        diagnostico.progresso(QStringLiteral("400 arquivos lidos…"));
        diagnostico.falha(QStringLiteral("pasta/RUIM.DGR"), QStringLiteral("danificado"));
        QVERIFY(diagnostico.houveFalha());
        QVERIFY(erros.data().endsWith("\r\x1b[Ktipolux-dgr: pasta/RUIM.DGR: danificado\n"));
    }

    void pathsAreShownSafely()
    {
        QBuffer erros;
        erros.open(QIODevice::WriteOnly);
        Diagnostico diagnostico(erros, false, QStringLiteral("tipolux-dgr"));
        diagnostico.falha(QStringLiteral("a\nb.DGR"), QStringLiteral("não existe"));
        QCOMPARE(QString::fromUtf8(erros.data()),
                 QStringLiteral("tipolux-dgr: a␊b.DGR: não existe\n"));
    }
};

QTEST_GUILESS_MAIN(TestDiagnostico)
#include "tst_dgr_diagnostico.moc"
