#include "forms/Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "tests/support/core/Nobody.h"
#include "tests/support/data/LockFiles.h"
#include "tests/support/data/RecordFiles.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace RecordFiles;

// A data file the user may write but not read (odd permissions a shop's
// folder can hold): opening it shows the message; the first Ctrl+S asks
// before it writes the fields over what the window could not show, and once
// the window has saved it the next Ctrl+S writes without a question, as the
// old program did. Run as an unprivileged user: root reads every file.
class TestGravarSemLer : public QObject {
    Q_OBJECT
    QStringList m_messages;
    QStringList m_questions;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    const MessageBoxQuestionResponder m_asker{[this](const QString& text) {
        m_questions << text;
        return true;
    }};
    QString m_answer;
    const FileDialogAnswerer m_answerer{
        [this](TFileDialog::Kind, const QString&) { return std::optional<QString>(m_answer); }};

private slots:
    void aFileThatCannotBeReadIsSavedOver()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("CEGO.DGR"));
        TRegistroCliente old = filled(0);
        gravarTextoNoSlot(old, SlotNome, QStringLiteral("Antigo"));
        QVERIFY(writeFile(file, bytesOf(old)));
        QVERIFY(QFile::setPermissions(file, QFile::WriteOwner | QFile::WriteUser));

        TFormTipolux form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        m_answer = file;
        QTest::mouseClick(control<TSpeedButton>(form, "SBAbrir"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);

        TEdit* name = control<TEdit>(form, "Edit1");
        for (const QString& typed : {QStringLiteral("Ana"), QStringLiteral("Ana Lima")}) {
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
            QVERIFY2(m_questions.size() == 1, qPrintable(m_questions.join('\n')));
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
            TRegistroCliente saved{};
            QVERIFY(LerArquivo(file, saved));
            QCOMPARE(textoDoSlot(saved, SlotNome), typed);
            QVERIFY(QFile::setPermissions(file, QFile::WriteOwner | QFile::WriteUser));
        }
        QCOMPARE(LockFiles::withoutLocks(entries(dir.path())),
                 QStringList{QStringLiteral("CEGO.DGR")});
    }
};

int main(int argc, char** argv)
{
    if (::geteuid() == 0 && !becomeNobody()) {
        std::perror("could not become an unprivileged user");
        return 1;
    }
    TApplication app(argc, argv);
    TestGravarSemLer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gravarsemler.moc"
