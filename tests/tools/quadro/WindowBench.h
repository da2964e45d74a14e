#pragma once

#include "tests/support/core/EnvironmentGuards.h"
#include "tests/support/core/StandInPrograms.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/tools/quadro/FolderHookGuards.h"
#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/JanelaQuadro.h"
#include "tools/quadro/TabelaTrabalhos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// What the window tests of the board share: the shop's folder, a stand-in
// for Tipolux on the PATH that writes down the file it was asked to open,
// settings that start each test afresh, and the ways a person reaches the
// window's parts.
class WindowBench : public QObject {
protected:
    PastaDeTeste m_pasta;
    QTemporaryDir m_programas;
    // The stand-in first on the PATH, for as long as the test case runs.
    std::optional<ProgramSearchPath> m_path;
    // What the board said in its message boxes during the test, in order;
    // no real box shows.
    QStringList m_avisos;
    std::optional<MessageBoxResponder> m_caixas;

    QString registroDeAbertura() const { return m_programas.filePath(QStringLiteral("aberto")); }

    static QSettings ajustes()
    {
        return QSettings(QStringLiteral("Tipolux"), QStringLiteral("tipolux-quadro"));
    }

    // Call from initTestCase.
    void setUpBench()
    {
        m_pasta.criar();
        QVERIFY(StandInPrograms::write(
            m_programas.filePath(QStringLiteral("tipolux")),
            "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/aberto.tmp\"\n"
            "mv \"$(dirname \"$0\")/aberto.tmp\" \"$(dirname \"$0\")/aberto\"\n"));
        m_path.emplace(m_programas.path() + u':' + qEnvironmentVariable("PATH"));
    }

    // Call from init: each window remembers how it was left for the next
    // one; the tests start from the whole folder, sorted by date.
    void resetBench()
    {
        m_avisos.clear();
        m_caixas.reset();
        m_caixas.emplace([this](const QString& texto) { m_avisos.append(texto); });
        QFile::remove(registroDeAbertura());
        QSettings lembrados = ajustes();
        lembrados.clear();
        lembrados.setValue(QStringLiteral("proximos"), false);
    }

    static void esperarCarga(JanelaQuadro& janela)
    {
        if (janela.loader().loading()) {
            QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
            QVERIFY(fim.wait(30000));
        }
    }

    void mostrar(JanelaQuadro& janela, const QString& pasta = {})
    {
        janela.filtro().definirHoje(hojeDeTeste());
        janela.abrirPasta(pasta.isEmpty() ? m_pasta.dir.path() : pasta);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        esperarCarga(janela);
    }

    static QLineEdit* busca(JanelaQuadro& janela) { return janela.findChild<QLineEdit*>(); }
    static TabelaTrabalhos* tabela(JanelaQuadro& janela)
    {
        return janela.findChild<TabelaTrabalhos*>();
    }

    static QWidget* alvoDasTeclas(JanelaQuadro& janela)
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco : &janela;
    }

    static void procurar(JanelaQuadro& janela, const QString& texto)
    {
        QTest::keyClick(&janela, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), texto);
    }

    // The texts of one of the board's columns in the visible rows, top to
    // bottom, shown or not.
    static QStringList colunaVisivel(JanelaQuadro& janela, int coluna)
    {
        QStringList textos;
        const QAbstractItemModel* linhas = &janela.filtro();
        for (int r = 0; r < linhas->rowCount(); ++r)
            textos.append(linhas->index(r, coluna).data().toString());
        return textos;
    }
    static QStringList arquivosVisiveis(JanelaQuadro& janela)
    {
        return colunaVisivel(janela, ModeloTrabalhos::Arquivo);
    }

    static QCheckBox* chave(JanelaQuadro& janela, const QString& texto)
    {
        for (auto* c : janela.findChildren<QCheckBox*>())
            if (c->text() == texto)
                return c;
        return nullptr;
    }

    // The file Tipolux was last started on, once it has been.
    QByteArray abertoNoTipolux() const
    {
        QFile aberto(registroDeAbertura());
        if (!aberto.open(QIODevice::ReadOnly))
            return {};
        return aberto.readAll();
    }
};
