#pragma once

#include "data/EmUso.h"
#include "data/KnownContent.h"
#include "data/RegistroCliente.h"
#include "platform/runtime/TDateTime.h"

#include <QMainWindow>

#include <exception>
#include <memory>

namespace Ui {
class TFormTipolux;
}
class CamposRegistro;
class TOpenDialog;
class TSaveDialog;
class TPrintDialog;

// The main window: toolbar, the four notebook pages, the status bar, the menu
// and the dialogs. Its handlers live in files of their own by subject, each
// binding its own controls (platform/widgets/shell/BindCommand.h):
// Tipolux1.cpp (creation, failures, hints), Tipolux1Documento.cpp (New,
// Open, Save, Save As, Close), Tipolux1Relatorio.cpp (the printed report),
// Tipolux1Calendario.cpp (the calendar's two uses), Tipolux1Paginas.cpp (the
// pages), Tipolux1NavegadorDeDisco.cpp (the disk browser on the Informações
// page), Tipolux1Calculadora.cpp (the calculator), Tipolux1Ajuda.cpp (the
// about box and the help topics) and Tipolux1Presenca.cpp (telling who else
// has a job open).
class TFormTipolux : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormTipolux(QWidget* parent = nullptr);
    ~TFormTipolux() override;

    // Creation, failures and hints.
    void FormCreate();
    void MostraErro(QObject* sender, const std::exception& failure);
    void ShowHint();

    // Document commands.
    void MostraRegistro(const TRegistroCliente& registro);
    void PreencheRegistro(TRegistroCliente& registro);
    void LimparCampos();
    void AbrirArquivo();
    void SalvarArquivo();
    void SBNovoClick();
    void SBAbrirClick();
    void SBSalvarClick();
    void SalvarComo1Click();
    void SBFecharClick();
    // Opens a name given from outside the window (the command line) as the
    // Open dialog confirmed with that name would.
    void AbrirPeloNome(const QString& name);

    // The printed report.
    void ImprimirRelatorio1Click();
    void Imprimir();

    // The calendar's two uses.
    void AcharData();
    void Calendario1Click();

    // The pages.
    void Clientes1Click();
    void Convites1Click();
    void Cartoes1Click();
    void Arquivos1Click();
    void TabbedNotebook1Click();

    // The disk browser.
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void FilterComboBox1Change();
    void FileListBox1Change();
    void FileListBox1DblClick();

    // The calculator.
    void SBCalcClick();

    // The about box and the help topics.
    void SBAjudaClick();
    void Sobre1Click();
    void Topicos1Click();

    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;

    // The working record and path between the fields and the data files.
    TRegistroCliente Registro{};
    QString CaminhoArquivo;

private:
    // Each subject connects its own controls to its handlers.
    void bindDocumentCommands();
    void bindReportCommands();
    void bindCalendarCommands();
    void bindPageCommands();
    void bindDiskBrowserCommands();
    void bindCalculatorCommands();
    void bindHelpCommands();
    // Saves the fields to the name in SaveDialog1, asking before it writes
    // over what this window has not shown there.
    void SalvarArquivo(KnownContent::Check check);
    // Whether the user says to write over what stands in the way.
    bool podeGravarPorCima(const QString& path, const KnownContent::SaveOutcome& outcome);
    // Open a job that another counter has open only when the user says so,
    // after being told who has it, where and since when.
    bool podeAbrir(const QString& path);

    std::unique_ptr<Ui::TFormTipolux> m_ui;
    // Found once: opening and saving fill and read the 25 fields each time.
    std::unique_ptr<CamposRegistro> m_campos;
    // What this window last read from each file or wrote into it: another
    // counter may write the same file on a shared folder.
    KnownContent m_vistos;
    // The lock that tells the other counters this window has its job open.
    EmUso m_emUso;
    // The calendar, built when it first opens, first shows the day the
    // window was built, as it would had it been built then.
    const TDateTime m_startDay = TDateTime::today();
};

extern TFormTipolux* FormTipolux;
