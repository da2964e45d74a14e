#include "EscritorCsv.h"
#include "Json.h"
#include "PercursoDePastas.h"
#include "Saida.h"
#include "SemAcentos.h"
#include "TextoVisivel.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestTextos : public QObject {
    Q_OBJECT
private slots:
    void csvField_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("campo");
        QTest::newRow("plain") << QStringLiteral("Maria") << QByteArray("Maria");
        QTest::newRow("empty") << QString() << QByteArray("");
        QTest::newRow("comma") << QStringLiteral("Silva, João") << QByteArray("\"Silva, João\"");
        QTest::newRow("quotes") << QStringLiteral("o \"Zé\"") << QByteArray("\"o \"\"Zé\"\"\"");
        QTest::newRow("only a quote") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QByteArray("\"a\nb\"");
        QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray("\"a\rb\"");
        QTest::newRow("accents") << QStringLiteral("Conceição") << QByteArray("Conceição");
        QTest::newRow("semicolon and spaces") << QStringLiteral(" a; b ") << QByteArray(" a; b ");
    }
    void csvField()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, campo);
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        {
            Saida saida(destino);
            EscritorCsv csv(saida);
            csv.campo(QByteArrayView("x"));
            csv.campo(texto);
            csv.campo(QByteArrayView("y"));
            csv.fimDaLinha();
            csv.campo(QByteArrayView("z"));
            csv.fimDaLinha();
        }
        QCOMPARE(destino.data(), "x," + campo + ",y\r\nz\r\n");
    }

    // Whatever a slot holds, the string must parse back to the same text.
    void jsonRoundTrip_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("plain") << QStringLiteral("Maria");
        QTest::newRow("quote and backslash") << QStringLiteral("C:\\DADOS \"novo\"");
        QTest::newRow("line breaks and tab") << QStringLiteral("a\nb\r\tc");
        QTest::newRow("other controls") << QString::fromUtf8("\x01\x1b[31m\x1f");
        QTest::newRow("accents and euro") << QStringLiteral("Ação € ü");
    }
    void jsonRoundTrip()
    {
        QFETCH(QString, texto);
        const QByteArray documento = "[" + Json::texto(texto) + "]";
        QJsonParseError erro;
        const QJsonDocument lido = QJsonDocument::fromJson(documento, &erro);
        QCOMPARE(erro.error, QJsonParseError::NoError);
        QCOMPARE(lido.array().at(0).toString(), texto);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dobrado");
        QTest::newRow("tilde and case") << QStringLiteral("JOÃO") << QStringLiteral("joao");
        QTest::newRow("cedilla") << QStringLiteral("Conceição") << QStringLiteral("conceicao");
        QTest::newRow("acute grave circumflex")
            << QStringLiteral("Álvaro à Ênio Ü") << QStringLiteral("alvaro a enio u");
        QTest::newRow("already plain") << QStringLiteral("rua 7") << QStringLiteral("rua 7");
    }
    void folding()
    {
        QFETCH(QString, texto);
        QFETCH(QString, dobrado);
        QCOMPARE(semAcentosNemCaixa(texto), dobrado);
    }

    void visibleText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("visivel");
        QTest::newRow("plain") << QStringLiteral("São Paulo") << QStringLiteral("São Paulo");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a␊b");
        QTest::newRow("escape") << QStringLiteral("\x1b[2J") << QStringLiteral("␛[2J");
        QTest::newRow("delete") << QStringLiteral("a\x7f") << QStringLiteral("a␡");
        QTest::newRow("C1 control") << QString(QChar(0x9D)) << QString(QChar(0xFFFD));
        QTest::newRow("euro stays") << QStringLiteral("€") << QStringLiteral("€");
    }
    void visibleText()
    {
        QFETCH(QString, texto);
        QFETCH(QString, visivel);
        QCOMPARE(textoVisivel(texto), visivel);
    }

    void dataFileNames_data()
    {
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<bool>("dados");
        QTest::newRow("upper") << QByteArray("CLIENTE.DGR") << true;
        QTest::newRow("lower") << QByteArray("cliente.dgr") << true;
        QTest::newRow("mixed") << QByteArray("Cliente.DgR") << true;
        QTest::newRow("other extension") << QByteArray("CLIENTE.TXT") << false;
        QTest::newRow("dgr inside the name") << QByteArray("CLIENTE.DGR.BAK") << false;
        QTest::newRow("no dot") << QByteArray("CLIENTEDGR") << false;
        QTest::newRow("hidden") << QByteArray(".CLIENTE.DGR") << false;
        QTest::newRow("extension alone") << QByteArray(".DGR") << false;
    }
    void dataFileNames()
    {
        QFETCH(QByteArray, nome);
        QFETCH(bool, dados);
        QCOMPARE(nomeDeArquivoDeDados(nome.constData()), dados);
    }
};

QTEST_GUILESS_MAIN(TestTextos)
#include "tst_dgr_textos.moc"
