#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "data/ArquivoDados.h"
#include "forms/BindCommand.h"
#include "forms/CamposRegistro.h"
#include "platform/files/CurrentDirectory.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "platform/widgets/shell/MessageBox.h"
#include "platform/widgets/shell/ServerWait.h"

#include <QFileInfo>

namespace {
const QString kOpenFilter =
    QStringLiteral("Arquivos de Dados (*.DGR)|*.DGR|Todos os Arquivos (*.*)|*.*");
const QString kSaveFilter =
    QStringLiteral("Arquivo de Dados (*.DGR)|*.DGR|Todos os Arquivos (*.*)|*.*");
} // namespace

void TFormTipolux::bindDocumentCommands()
{
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Filter = kOpenFilter;
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Filter = kSaveFilter;

    Ui::TFormTipolux& ui = *m_ui;
    bindCommand(ui.SBNovo, &QAbstractButton::clicked, this, &TFormTipolux::SBNovoClick);
    bindCommand(ui.Novo1, &QAction::triggered, this, &TFormTipolux::SBNovoClick);
    bindCommand(ui.SBAbrir, &QAbstractButton::clicked, this, &TFormTipolux::SBAbrirClick);
    bindCommand(ui.Abrir1, &QAction::triggered, this, &TFormTipolux::SBAbrirClick);
    bindCommand(ui.SBSalvar, &QAbstractButton::clicked, this, &TFormTipolux::SBSalvarClick);
    bindCommand(ui.Salvar1, &QAction::triggered, this, &TFormTipolux::SBSalvarClick);
    bindCommand(ui.SalvarComo1, &QAction::triggered, this, &TFormTipolux::SalvarComo1Click);
    bindCommand(ui.SBFechar, &QAbstractButton::clicked, this, &TFormTipolux::SBFecharClick);
    bindCommand(ui.Fechar1, &QAction::triggered, this, &TFormTipolux::SBFecharClick);
}

void TFormTipolux::MostraRegistro(const TRegistroCliente& registro)
{
    for (int slot = 0; slot < kNumeroSlots; ++slot)
        m_campos->definirTexto(slot, textoDoSlot(registro, slot));
}

void TFormTipolux::PreencheRegistro(TRegistroCliente& registro)
{
    for (int slot = 0; slot < kNumeroSlots; ++slot)
        gravarTextoNoSlot(registro, slot, m_campos->texto(slot));
}

void TFormTipolux::LimparCampos()
{
    // Every edit field of the window, on whichever page; the service box keeps its text.
    for (TEdit* field : findChildren<TEdit*>())
        field->clear();
}

void TFormTipolux::AbrirArquivo()
{
    if (ServerWait::run(ArquivoExiste, CaminhoArquivo)) {
        if (ServerWait::run(&KnownContent::read, ServerWait::inOut(m_vistos), CaminhoArquivo,
                            ServerWait::inOut(Registro)))
            MostraRegistro(Registro);
    } else {
        LimparCampos();
        ServerWait::run(CriarArquivoVazio, CaminhoArquivo);
        m_vistos.remember(CaminhoArquivo, QByteArray());
    }
    m_ui->TabbedNotebook1->setPageIndex(0);
    m_ui->Edit1->setFocus();
}

void TFormTipolux::SalvarArquivo()
{
    CaminhoArquivo = SaveDialog1->FileName;
    if (CaminhoArquivo.isEmpty())
        return;
    CaminhoArquivo = CompletarExtensao(CaminhoArquivo);
    PreencheRegistro(Registro);
    ServerWait::run(GravarArquivo, CaminhoArquivo, Registro);
    m_vistos.remember(CaminhoArquivo, Registro);
}

bool TFormTipolux::podeGravarPorCima(const QString& path)
{
    if (!ServerWait::run(&KnownContent::changedSince, m_vistos, path))
        return true;
    const QString name = NativeNames::readable(QFileInfo(path).fileName());
    return MessageBox::ask(
        QStringLiteral("O arquivo \"%1\" não tem o que esta janela leu ou gravou nele: outro "
                       "balcão ou outro programa gravou ali.\n\n"
                       "Gravar por cima, perdendo o que ele tem agora?")
            .arg(name),
        QStringLiteral("&Gravar por cima"), QStringLiteral("&Cancelar"));
}

void TFormTipolux::SBNovoClick()
{
    LimparCampos();
    m_ui->ComboBox1->setEditText(QString());
    m_ui->TabbedNotebook1->setPageIndex(0);
    m_ui->Edit1->setFocus();
    OpenDialog1->FileName.clear();
}

void TFormTipolux::SBAbrirClick()
{
    if (!OpenDialog1->Execute())
        return;
    CaminhoArquivo = OpenDialog1->FileName;
    AbrirArquivo();
}

void TFormTipolux::AbrirPeloNome(const QString& name)
{
    // The dialog stores the full path of what it was given; so does this.
    OpenDialog1->FileName = CurrentDirectory::absolute(name);
    CaminhoArquivo = OpenDialog1->FileName;
    AbrirArquivo();
}

void TFormTipolux::SBSalvarClick()
{
    SaveDialog1->FileName = OpenDialog1->FileName;
    if (!OpenDialog1->FileName.isEmpty()) {
        // Only here does the window pick the file itself: through a dialog
        // the user chose it, and overwrites it without a question.
        if (podeGravarPorCima(CompletarExtensao(OpenDialog1->FileName)))
            SalvarArquivo();
    } else if (SaveDialog1->Execute()) {
        SalvarArquivo();
    }
}

void TFormTipolux::SalvarComo1Click()
{
    SaveDialog1->FileName = OpenDialog1->FileName;
    if (SaveDialog1->Execute())
        SalvarArquivo();
}

void TFormTipolux::SBFecharClick()
{
    close();
}
