#include "platform/widgets/printing/TPrinter.h"
#include "tests/support/core/PdfText.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTPrinter : public QObject {
    Q_OBJECT

    QTemporaryDir m_pasta;

    QString arquivo(const QString& nome) const { return m_pasta.filePath(nome); }
    static QPointF origem(TPrinter& printer, int dpi)
    {
        return printer.qPrinter()->pageLayout().paintRectPixels(dpi).topLeft();
    }

private slots:
    void fontHeightIsTheNegativeEmHeightAtThePrintersResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pontos");
        QTest::addColumn<int>("altura");
        QTest::newRow("300 dpi") << 300 << 10 << -42;
        QTest::newRow("600 dpi") << 600 << 10 << -83;
        QTest::newRow("1200 dpi") << 1200 << 10 << -167;
        QTest::newRow("96 dpi") << 96 << 10 << -13;
        QTest::newRow("72 dpi") << 72 << 10 << -10;
        QTest::newRow("half a pixel rounds up") << 90 << 10 << -13;
        QTest::newRow("half a pixel, 9 points") << 300 << 9 << -38;
    }
    void fontHeightIsTheNegativeEmHeightAtThePrintersResolution()
    {
        QFETCH(int, dpi);
        QFETCH(int, pontos);
        QFETCH(int, altura);
        TPrinter printer;
        printer.printToPdf(arquivo(QStringLiteral("altura.pdf")), dpi);
        printer.canvas().font().setSize(pontos);
        QCOMPARE(printer.verticalResolution(), dpi);
        QCOMPARE(printer.canvas().font().height(), altura);
    }

    void textOutPutsTheTopLeftOfTheTextAtThePoint_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("negrito");
        QTest::newRow("300 dpi") << 300 << 250 << 250 << false;
        QTest::newRow("300 dpi, bold") << 300 << 250 << 2672 << true;
        QTest::newRow("600 dpi") << 600 << 250 << 1000 << false;
        QTest::newRow("corner of the printable area") << 300 << 0 << 0 << false;
    }
    void textOutPutsTheTopLeftOfTheTextAtThePoint()
    {
        QFETCH(int, dpi);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, negrito);
        const QString pdf = arquivo(QStringLiteral("texto.pdf"));
        TPrinter printer;
        printer.printToPdf(pdf, dpi);
        printer.beginDoc();
        printer.canvas().font().setBold(negrito);
        printer.canvas().textOut(x, y, QStringLiteral("ÁGUA Çé"));
        printer.endDoc();

        const auto linhas = PdfText::lines(pdf, dpi, origem(printer, dpi));
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].text, QStringLiteral("ÁGUA Çé"));
        QVERIFY2(qAbs(linhas[0].x - x) <= 2, qPrintable(QString::number(linhas[0].x)));
        QVERIFY2(qAbs(linhas[0].y - y) <= 2, qPrintable(QString::number(linhas[0].y)));
    }

    void titleBecomesTheDocumentsTitle()
    {
        const QString pdf = arquivo(QStringLiteral("titulo.pdf"));
        TPrinter printer;
        printer.printToPdf(pdf, 300);
        printer.setTitle(QStringLiteral("Controle de Clientes e Serviços"));
        printer.beginDoc();
        printer.endDoc();
        QCOMPARE(PdfText::info(pdf, QStringLiteral("Title")),
                 QStringLiteral("Controle de Clientes e Serviços"));
    }

    void newPageContinuesOnTheNextSheet()
    {
        const QString pdf = arquivo(QStringLiteral("paginas.pdf"));
        TPrinter printer;
        printer.printToPdf(pdf, 300);
        printer.beginDoc();
        printer.canvas().textOut(250, 250, QStringLiteral("um"));
        printer.newPage();
        printer.canvas().textOut(250, 20, QStringLiteral("dois"));
        printer.endDoc();

        QCOMPARE(PdfText::info(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const auto linhas = PdfText::lines(pdf, 300, origem(printer, 300));
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[1].page, 1);
        QCOMPARE(linhas[1].text, QStringLiteral("dois"));
        QVERIFY(qAbs(linhas[1].y - 20) <= 2);
    }

    void aSecondJobWhileOneIsOpenFailsAndTheOpenJobGoesOn()
    {
        const QString pdf = arquivo(QStringLiteral("aberto.pdf"));
        TPrinter printer;
        printer.printToPdf(pdf, 300);
        printer.beginDoc();
        printer.canvas().textOut(250, 250, QStringLiteral("primeiro"));
        QVERIFY_THROWS_EXCEPTION(EPrinterError, printer.beginDoc());
        QVERIFY_THROWS_EXCEPTION(EPrinterError, printer.setOrientation(poLandscape));
        QVERIFY(printer.printing());
        printer.canvas().textOut(250, 400, QStringLiteral("segundo"));
        printer.endDoc();
        QVERIFY(!printer.printing());
        QCOMPARE(PdfText::lines(pdf, 300, origem(printer, 300)).size(), 2);
    }

    void stepsOfAJobFailWhenNoJobIsOpen()
    {
        TPrinter printer;
        printer.printToPdf(arquivo(QStringLiteral("nenhum.pdf")), 300);
        QVERIFY_THROWS_EXCEPTION(EPrinterError, printer.endDoc());
        QVERIFY_THROWS_EXCEPTION(EPrinterError, printer.newPage());
        QVERIFY_THROWS_EXCEPTION(EPrinterError, printer.abort());
        QVERIFY_THROWS_EXCEPTION(EPrinterError,
                                 printer.canvas().textOut(0, 0, QStringLiteral("x")));
    }

    void abortLeavesNoFileAndTheNextJobCanStart()
    {
        const QString pdf = arquivo(QStringLiteral("abandonado.pdf"));
        TPrinter printer;
        printer.printToPdf(pdf, 300);
        printer.beginDoc();
        printer.canvas().textOut(250, 250, QStringLiteral("pela metade"));
        printer.abort();
        QVERIFY(!printer.printing());
        QVERIFY(!QFile::exists(pdf));

        printer.beginDoc();
        printer.canvas().textOut(250, 250, QStringLiteral("inteiro"));
        printer.endDoc();
        const auto linhas = PdfText::lines(pdf, 300, origem(printer, 300));
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].text, QStringLiteral("inteiro"));
    }

    void aJobThatCannotBeOpenedFailsAndLeavesThePrinterFree_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::newRow("folder that does not exist") << QStringLiteral("/nao/existe/relatorio.pdf");
    }
    void aJobThatCannotBeOpenedFailsAndLeavesThePrinterFree()
    {
        QFETCH(QString, destino);
        TPrinter printer;
        printer.printToPdf(destino, 300);
        QVERIFY_THROWS_EXCEPTION(EPrinterError, printer.beginDoc());
        QVERIFY(!printer.printing());

        printer.printToPdf(arquivo(QStringLiteral("depois.pdf")), 300);
        printer.beginDoc();
        printer.endDoc();
        QVERIFY(QFile::exists(arquivo(QStringLiteral("depois.pdf"))));
    }

    void orientationTurnsThePage()
    {
        const QString pdf = arquivo(QStringLiteral("deitado.pdf"));
        TPrinter printer;
        printer.printToPdf(pdf, 300);
        printer.setOrientation(poPortrait);
        const int alturaEmPe = printer.pageHeight();

        printer.setOrientation(poLandscape);
        QCOMPARE(printer.orientation(), poLandscape);
        QVERIFY(printer.pageHeight() < alturaEmPe);
        printer.beginDoc();
        printer.endDoc();
        QCOMPARE(PdfText::info(pdf, QStringLiteral("Page size")).left(15),
                 QStringLiteral("842 x 595 pts ("));

        printer.setOrientation(poPortrait);
        QCOMPARE(printer.pageHeight(), alturaEmPe);
    }

    void theApplicationHasOnePrinter() { QCOMPARE(Printer(), Printer()); }
};

QTEST_MAIN(TestTPrinter)
#include "tst_tprinter.moc"
