#include "forms/Tipolux1.h"

#include "data/ArquivoDados.h"
#include "data/RegistroCliente.h"
#include "platform/runtime/HelpService.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TTabbedNotebook.h"
#include "platform/widgets/diskbrowser/TDirectoryListBox.h"
#include "platform/widgets/diskbrowser/TDriveComboBox.h"
#include "platform/widgets/diskbrowser/TFileListBox.h"
#include "platform/widgets/diskbrowser/TFilterComboBox.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include "tests/support/core/EnvironmentGuards.h"
#include "tests/support/core/RawNames.h"
#include "tests/support/core/StandInPrograms.h"
#include "tests/support/data/LockFiles.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

void gravarCliente(const QString& caminho, const QString& nome)
{
    TRegistroCliente registro{};
    gravarTextoNoSlot(registro, SlotNome, nome);
    GravarArquivo(caminho, registro);
}

void doubleClickAt(QAbstractItemView* view, QPoint at)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void doubleClick(QAbstractItemView* view, int row)
{
    doubleClickAt(view, view->visualRect(view->model()->index(row, 0)).center());
}

QByteArray conteudo(const QByteArray& caminho)
{
    QByteArray bytes(int(kTamanhoRegistro) + 1, '\0');
    const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
    const ssize_t lidos = fd < 0 ? 0 : ::read(fd, bytes.data(), size_t(bytes.size()));
    if (fd >= 0)
        ::close(fd);
    return bytes.left(lidos < 0 ? 0 : lidos);
}

struct Pedido {
    quint16 command;
    qint32 data;
    bool operator==(const Pedido&) const = default;
};

} // namespace

Q_DECLARE_METATYPE(Qt::Key)

class TestPaginas : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;
    QStringList m_messages;
    QList<Pedido> m_pedidos;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    const HelpObserver m_observer{[this](quint16 c, qint32 d) { m_pedidos.append({c, d}); }};
    // The disk browser starts in the current directory and moves it.
    std::optional<CurrentDirectoryGuard> m_start;
    std::unique_ptr<TFormTipolux> m_form;

    template <typename T> T* the(const char* name) const { return control<T>(*m_form, name); }
    QString em(const QString& nome) const { return QDir(m_pasta.path()).filePath(nome); }

private slots:
    void initTestCase()
    {
        gravarCliente(em(QStringLiteral("cliente.DGR")), QStringLiteral("Maria"));
        gravarCliente(em(QStringLiteral("outro.dgr")), QStringLiteral("José"));
        gravarCliente(em(QStringLiteral("LEIAME")), QStringLiteral("Sem Extensão"));
        QFile(em(QStringLiteral("nota.TXT"))).open(QIODevice::WriteOnly);
        QDir(m_pasta.path()).mkpath(QStringLiteral("sub"));
        QDir(m_pasta.path()).mkpath(QStringLiteral("vazia"));
        gravarCliente(em(QStringLiteral("sub/interno.DGR")), QStringLiteral("Ana"));
    }
    // Qt's own removal of the folder cannot reach names that are not UTF-8.
    void cleanupTestCase() { RawNames::removeAll(em(QStringLiteral("antigos")).toUtf8()); }
    void init()
    {
        m_messages.clear();
        m_pedidos.clear();
        m_start.emplace(m_pasta.path());
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        the<TEdit>("Edit1")->setFocus();
    }
    void cleanup()
    {
        m_form.reset();
        m_start.reset();
        QCOMPARE(m_messages, QStringList());
    }

    void browserFirstShowsTheStartFolder()
    {
        QVERIFY(!the<TFilterComboBox>("FilterComboBox1")->fileList());
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        QCOMPARE(the<TDirectoryListBox>("DirectoryListBox1")->directory(), m_pasta.path());
        QCOMPARE(the<TFileListBox>("FileListBox1")->directory(), m_pasta.path());
        QCOMPARE(the<TFileListBox>("FileListBox1")->items(),
                 (QStringList{"cliente.DGR", "outro.dgr"}));
        QCOMPARE(the<TFilterComboBox>("FilterComboBox1")->currentIndex(), 0);
        QCOMPARE(the<TFilterComboBox>("FilterComboBox1")->fileList(),
                 the<TFileListBox>("FileListBox1"));
    }

    void firstChoiceOfAFileTypeRereadsAtOnce()
    {
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        the<TFilterComboBox>("FilterComboBox1")->setCurrentIndex(1);
        QCOMPARE(the<TFileListBox>("FileListBox1")->items(), QStringList{"nota.TXT"});
        the<TFilterComboBox>("FilterComboBox1")->setCurrentIndex(0);
    }

    void allFilesListsAndOpensAFileWithoutExtension()
    {
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        the<TFilterComboBox>("FilterComboBox1")->setCurrentIndex(2);
        const QStringList items = the<TFileListBox>("FileListBox1")->items();
        QCOMPARE(items, (QStringList{"cliente.DGR", "LEIAME", "nota.TXT", "outro.dgr"}));
        doubleClick(the<TFileListBox>("FileListBox1"),
                    int(items.indexOf(QStringLiteral("LEIAME"))));
        QCOMPARE(m_form->CaminhoArquivo, em(QStringLiteral("LEIAME")));
        QCOMPARE(m_form->OpenDialog1->FileName, em(QStringLiteral("LEIAME")));
        QCOMPARE(the<TEdit>("Edit1")->text(), QStringLiteral("Sem Extensão"));
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), the<TEdit>("Edit1"));
        the<TFilterComboBox>("FilterComboBox1")->setCurrentIndex(0);
    }

    void openingAFolderMovesTheFileList()
    {
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        TDirectoryListBox* pastas = the<TDirectoryListBox>("DirectoryListBox1");
        const auto linhas = pastas->model()->match(pastas->model()->index(0, 0), Qt::DisplayRole,
                                                   QStringLiteral("sub"));
        QCOMPARE(linhas.size(), 1);
        pastas->setCurrentIndex(linhas.first());
        QTest::keyClick(pastas, Qt::Key_Return);
        QCOMPARE(the<TFileListBox>("FileListBox1")->items(), QStringList{"interno.DGR"});
        QCOMPARE(QDir::currentPath(), em(QStringLiteral("sub")));

        pastas->setDirectory(m_pasta.path());
        QCOMPARE(the<TFileListBox>("FileListBox1")->directory(), m_pasta.path());
    }

    // Where the list shows no file, a double-click empties the fields and
    // leaves no current document; nothing is created and nothing is said.
    void doubleClickWhereNoFileIsListedEmptiesTheFields_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::newRow("below the last entry") << QString();
        QTest::newRow("empty list") << QStringLiteral("vazia");
    }
    void doubleClickWhereNoFileIsListedEmptiesTheFields()
    {
        QFETCH(QString, pasta);
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        TFileListBox* lista = the<TFileListBox>("FileListBox1");
        doubleClick(lista, 0);
        QCOMPARE(m_form->OpenDialog1->FileName, em(QStringLiteral("cliente.DGR")));
        for (TEdit* campo : m_form->findChildren<TEdit*>())
            campo->setText(QStringLiteral("texto"));
        the<QComboBox>("ComboBox1")->setEditText(QStringLiteral("Etiquetas"));
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        if (!pasta.isEmpty())
            lista->setDirectory(em(pasta));
        const QStringList antes = QDir(lista->directory()).entryList(QDir::Files);

        const QPoint abaixo(20, lista->viewport()->height() - 4);
        QVERIFY(!lista->indexAt(abaixo).isValid());
        doubleClickAt(lista, abaixo);
        lista->setDirectory(m_pasta.path());

        for (const TEdit* campo : m_form->findChildren<TEdit*>())
            QVERIFY2(campo->text().isEmpty(), qPrintable(campo->objectName()));
        QCOMPARE(the<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Etiquetas"));
        QCOMPARE(m_form->OpenDialog1->FileName, QString());
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), the<TEdit>("Edit1"));
        QCOMPARE(QDir(pasta.isEmpty() ? m_pasta.path() : em(pasta)).entryList(QDir::Files), antes);
    }

    // A name from an old disk, in Windows-1252, beside its UTF-8 lookalike:
    // the double-click opens exactly that file, and the next save writes there.
    void aWindows1252NameOpensAndSavesItsOwnFile()
    {
        const QByteArray pasta = em(QStringLiteral("antigos")).toUtf8();
        QVERIFY(RawNames::createFolder(pasta));
        TRegistroCliente registro{};
        gravarTextoNoSlot(registro, SlotNome, QStringLiteral("Conceição"));
        const QByteArray bytes(reinterpret_cast<const char*>(&registro), sizeof registro);
        QVERIFY(RawNames::createFile(pasta + "/caf\xe9.DGR", bytes));
        QVERIFY(RawNames::createFile(pasta + "/caf\xc3\xa9.DGR"));

        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        TFileListBox* lista = the<TFileListBox>("FileListBox1");
        lista->setDirectory(NativeNames::decode(pasta));
        const int linha = int(lista->items().indexOf(NativeNames::decode("caf\xe9.DGR")));
        QVERIFY(linha >= 0);
        QCOMPARE(lista->model()->index(linha, 0).data().toString(), QStringLiteral("café.DGR"));
        doubleClick(lista, linha);
        QCOMPARE(the<TEdit>("Edit1")->text(), QStringLiteral("Conceição"));

        the<TEdit>("Edit1")->setText(QStringLiteral("Conceição Souza"));
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_S, Qt::ControlModifier);
        lista->setDirectory(m_pasta.path());

        QCOMPARE(LockFiles::withoutLocks(RawNames::entries(pasta)),
                 (QList<QByteArray>{"caf\xc3\xa9.DGR", "caf\xe9.DGR"}));
        const QByteArray salvo = conteudo(pasta + "/caf\xe9.DGR");
        QCOMPARE(salvo.size(), qsizetype(kTamanhoRegistro));
        std::memcpy(&registro, salvo.constData(), sizeof registro);
        QCOMPARE(textoDoSlot(registro, SlotNome), QStringLiteral("Conceição Souza"));
        QCOMPARE(conteudo(pasta + "/caf\xc3\xa9.DGR"), QByteArray());
    }

    void listRowsAre16PixelsHigh_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::newRow("FileListBox1") << "FileListBox1";
        QTest::newRow("DirectoryListBox1") << "DirectoryListBox1";
    }
    void listRowsAre16PixelsHigh()
    {
        QFETCH(QString, lista);
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        auto* view = m_form->findChild<QListView*>(lista);
        QVERIFY(view->model()->rowCount() >= 2);
        QCOMPARE(view->sizeHintForRow(0), 16);
        const QRect primeira = view->visualRect(view->model()->index(0, 0));
        const QRect segunda = view->visualRect(view->model()->index(1, 0));
        QCOMPARE(primeira.height(), 16);
        QCOMPARE(segunda.top() - primeira.top(), 16);
    }

    void unreadableDriveKeepsTheListsWhereTheyWere()
    {
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        const QString sumiu = em(QStringLiteral("sumiu"));
        TDriveComboBox* drives = the<TDriveComboBox>("DriveComboBox1");
        drives->setDrives({{m_pasta.path(), {}, {}}, {sumiu, {}, {}}});
        const QString pastaAntes = the<TDirectoryListBox>("DirectoryListBox1")->directory();
        const QStringList arquivosAntes = the<TFileListBox>("FileListBox1")->items();

        emit drives->activated(drives->findData(sumiu));
        QCOMPARE(m_messages, QStringList{"Arquivo ou Drive Inválido"});
        m_messages.clear();
        QCOMPARE(drives->drive(), sumiu);
        QCOMPARE(the<TDirectoryListBox>("DirectoryListBox1")->directory(), pastaAntes);
        QCOMPARE(the<TFileListBox>("FileListBox1")->items(), arquivosAntes);

        // The program goes on: another drive works as before.
        emit drives->activated(drives->findData(m_pasta.path()));
        QCOMPARE(the<TDirectoryListBox>("DirectoryListBox1")->drive(), m_pasta.path());
        QCOMPARE(the<TFileListBox>("FileListBox1")->directory(), m_pasta.path());
        QCOMPARE(m_messages, QStringList());
    }

    void pageKeysShowThePageAndFocusItsTarget_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("target");
        QTest::newRow("F5 on page 0 from Edit6") << 0 << "Edit6" << Qt::Key_F5 << 0 << "Edit1";
        QTest::newRow("F6 from page 0") << 0 << "Edit3" << Qt::Key_F6 << 1 << "Edit20";
        QTest::newRow("F7 from page 3") << 3 << "FileListBox1" << Qt::Key_F7 << 2 << "Edit21";
        QTest::newRow("F8 from page 1, drive box")
            << 1 << "Edit14" << Qt::Key_F8 << 3 << "DriveComboBox1";
    }
    void pageKeysShowThePageAndFocusItsTarget()
    {
        QFETCH(int, from);
        QFETCH(QString, focused);
        QFETCH(Qt::Key, key);
        QFETCH(int, page);
        QFETCH(QString, target);
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(from);
        auto* start = m_form->findChild<QWidget*>(focused);
        start->setFocus();
        QTest::keyClick(start, key);
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), page);
        QCOMPARE(QApplication::focusWidget()->objectName(), target);
    }

    void tabClickFocusesThePageTarget_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("target");
        QTest::newRow("tab of the page shown") << 0 << "Edit9" << 0 << "Edit1";
        QTest::newRow("another tab") << 0 << "Edit9" << 2 << "Edit21";
        QTest::newRow("browser tab") << 1 << "Edit12" << 3 << "DriveComboBox1";
    }
    void tabClickFocusesThePageTarget()
    {
        QFETCH(int, from);
        QFETCH(QString, focused);
        QFETCH(int, tab);
        QFETCH(QString, target);
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(from);
        m_form->findChild<QWidget*>(focused)->setFocus();
        QTabBar* tabs = the<TTabbedNotebook>("TabbedNotebook1")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), target);
    }

    // A reader says the named containers the focus enters: the field that
    // takes the focus after a page switch lies in a page named by its tab.
    void aPageSwitchIsHeardByThePagesName_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("F5") << 1 << "F5" << 0 << "Clientes";
        QTest::newRow("F6") << 0 << "F6" << 1 << "Convites";
        QTest::newRow("F7") << 0 << "F7" << 2 << "Cartões / Etiquetas";
        QTest::newRow("F8") << 2 << "F8" << 3 << "Informações";
        QTest::newRow("Ctrl+Tab") << 0 << "Ctrl+Tab" << 1 << "Convites";
        QTest::newRow("Ctrl+Shift+Tab") << 0 << "Ctrl+Shift+Tab" << 3 << "Informações";
        QTest::newRow("a press on a tab") << 0 << "" << 2 << "Cartões / Etiquetas";
    }
    void aPageSwitchIsHeardByThePagesName()
    {
        QFETCH(int, from);
        QFETCH(QString, keys);
        QFETCH(int, page);
        QFETCH(QString, name);
        auto* notebook = the<TTabbedNotebook>("TabbedNotebook1");
        notebook->setPageIndex(from);
        QWidget* const targets[] = {the<QWidget>("Edit6"), the<QWidget>("Edit14"),
                                    the<QWidget>("Edit23"), the<QWidget>("FileListBox1")};
        targets[from]->setFocus();
        if (keys.isEmpty()) {
            QTabBar* tabs = notebook->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        } else {
            const QKeySequence sequence(keys);
            QTest::keySequence(QApplication::focusWidget(), sequence);
        }
        QCOMPARE(notebook->pageIndex(), page);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && notebook->currentWidget()->isAncestorOf(focused));
        QAccessibleInterface* up = QAccessible::queryAccessibleInterface(focused);
        while (up && up->role() != QAccessible::PropertyPage)
            up = up->parent();
        QVERIFY2(up, "the focused field lies in no page");
        QCOMPARE(up->object(), notebook->currentWidget());
        QCOMPARE(up->text(QAccessible::Name), name);
    }

    void tabAfterF8GoesToTheFileTypeThenTheFileList()
    {
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F8);
        QStringList chain;
        for (int i = 0; i < 3; ++i) {
            chain << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(chain, (QStringList{"DriveComboBox1", "FilterComboBox1", "FileListBox1"}));
    }

    void calculatorKeyStartsAnInstalledCalculator_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("none on the PATH") << false;
        QTest::newRow("one on the PATH") << true;
    }
    void calculatorKeyStartsAnInstalledCalculator()
    {
        QFETCH(bool, installed);
        QTemporaryDir bin;
        const QString marca = bin.filePath(QStringLiteral("marca"));
        if (installed)
            QVERIFY(StandInPrograms::write(bin.filePath(QStringLiteral("mate-calc")),
                                           "#!/bin/sh\necho started > '" +
                                               QFile::encodeName(marca) + "'\n"));
        const ProgramSearchPath onlyThere(bin.path());
        const int janelas = int(QApplication::topLevelWidgets().size());
        QTest::keyClick(the<TEdit>("Edit1"), Qt::Key_F3);
        if (installed)
            QTRY_VERIFY(QFile::exists(marca));
        QCOMPARE(QApplication::topLevelWidgets().size(), janelas);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void f1AsksForTheTopicOfTheFocusedControl_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<qint32>("topic");
        QTest::newRow("client page") << 0 << "Edit6" << 4;
        QTest::newRow("invitation page") << 1 << "Edit17" << 5;
        QTest::newRow("card page") << 2 << "Edit28" << 6;
        QTest::newRow("browser page") << 3 << "FilterComboBox1" << 7;
    }
    void f1AsksForTheTopicOfTheFocusedControl()
    {
        QFETCH(int, page);
        QFETCH(QString, focused);
        QFETCH(qint32, topic);
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(page);
        auto* widget = m_form->findChild<QWidget*>(focused);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        QTest::keyClick(widget, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(m_pedidos, (QList<Pedido>{{HelpService::kHelpContext, topic}}));
    }

    void f1WithoutAFocusedControlAsksForTheWindowTopic()
    {
        the<TTabbedNotebook>("TabbedNotebook1")->setFocus();
        QTest::keyClick(m_form.get(), Qt::Key_F1);
        QCOMPARE(m_pedidos, (QList<Pedido>{{HelpService::kHelpContext, 1}}));
    }

    void f1OnAMenuItemAsksForItsTopic_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<Pedido>>("pedidos");
        QTest::newRow("Sobre...") << "Ajuda1"
                                  << "Sobre1" << QList<Pedido>{{HelpService::kHelpContext, 3}};
        QTest::newRow("disabled Tópicos")
            << "Ajuda1"
            << "Topicos1" << QList<Pedido>{{HelpService::kHelpContext, 1}};
        QTest::newRow("item without topic") << "Pagina1"
                                            << "Clientes1" << QList<Pedido>{};
    }
    void f1OnAMenuItemAsksForItsTopic()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QList<Pedido>, pedidos);
        auto* popup = m_form->findChild<QMenu*>(menu);
        popup->popup(m_form->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        popup->setActiveAction(m_form->findChild<QAction*>(item));
        QTest::keyClick(popup, Qt::Key_F1);
        QVERIFY(!popup->isVisible());
        QCOMPARE(m_pedidos, pedidos);
    }

    void helpMenuItemsAskTheHelpService()
    {
        the<QAction>("Sobre1")->trigger();
        m_form->Topicos1Click();
        QCOMPARE(m_pedidos,
                 (QList<Pedido>{{HelpService::kHelpContext, 3}, {HelpService::kHelpContents, 1}}));
        QVERIFY(!the<QAction>("Topicos1")->isEnabled());
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!window->isVisible() || window == m_form.get());
    }
};

TIPOLUX_TEST_MAIN(TestPaginas)
#include "tst_paginas.moc"
