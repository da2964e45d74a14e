#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "data/ArquivoDados.h"
#include "forms/CamposRegistro.h"
#include "platform/files/CurrentDirectory.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/shell/BindCommand.h"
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
    m_emUso.tomar(CaminhoArquivo);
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
    // Through a dialog the user chose the name and writes over it without
    // a question, unless the file holds what no window could show.
    SalvarArquivo(KnownContent::Check::HeldNow);
}

void TFormTipolux::SalvarArquivo(KnownContent::Check check)
{
    CaminhoArquivo = SaveDialog1->FileName;
    if (CaminhoArquivo.isEmpty())
        return;
    CaminhoArquivo = CompletarExtensao(CaminhoArquivo);
    PreencheRegistro(Registro);
    // Each save looks and writes in one step of its own; the question comes
    // between two of them, and a file that changed again meanwhile asks again.
    for (;;) {
        const KnownContent::SaveOutcome outcome = ServerWait::run(
            &KnownContent::save, ServerWait::inOut(m_vistos), CaminhoArquivo, Registro, check);
        if (outcome.saved || !podeGravarPorCima(CaminhoArquivo, outcome))
            return;
        m_vistos.accept(CaminhoArquivo, outcome);
    }
}

bool TFormTipolux::podeGravarPorCima(const QString& path, const KnownContent::SaveOutcome& outcome)
{
    const QString name = NativeNames::readable(QFileInfo(path).fileName());
    QString question;
    switch (outcome.obstacle) {
    case KnownContent::Obstacle::None:
        return true;
    case KnownContent::Obstacle::Changed:
        question = QStringLiteral("O arquivo \"%1\" não tem o que esta janela leu ou gravou nele: "
                                  "outro balcão ou outro programa gravou ali.\n\n"
                                  "Gravar por cima, perdendo o que ele tem agora?")
                       .arg(name);
        break;
    case KnownContent::Obstacle::Unseen:
        question = QStringLiteral("Já existe um arquivo \"%1\", de outro cliente: esta janela "
                                  "não o abriu, e gravar substitui o que ele tem.\n\n"
                                  "Gravar por cima, perdendo o que ele tem agora?")
                       .arg(name);
        break;
    case KnownContent::Obstacle::NotRead:
        question =
            QStringLiteral("O arquivo \"%1\" não pôde ser lido por esta janela (danificado, "
                           "incompleto ou sem permissão de leitura): os campos não mostram o "
                           "que ele tem.\n\n"
                           "Gravar por cima, perdendo o que ele tem agora?")
                .arg(name);
        break;
    case KnownContent::Obstacle::Longer:
        question = QStringLiteral("O arquivo \"%1\" tem %2 bytes: os %3 a mais se perdem ao "
                                  "gravar.\n\n"
                                  "Gravar por cima, perdendo os bytes a mais?")
                       .arg(name, QString::number(outcome.held.length),
                            QString::number(outcome.held.length - qint64(kTamanhoRegistro)));
        break;
    }
    return MessageBox::ask(question, QStringLiteral("&Gravar por cima"),
                           QStringLiteral("&Cancelar"));
}

void TFormTipolux::SBNovoClick()
{
    LimparCampos();
    m_ui->ComboBox1->setEditText(QString());
    m_ui->TabbedNotebook1->setPageIndex(0);
    m_ui->Edit1->setFocus();
    OpenDialog1->FileName.clear();
    m_emUso.largar();
}

void TFormTipolux::SBAbrirClick()
{
    const QString before = OpenDialog1->FileName;
    if (!OpenDialog1->Execute())
        return;
    // Told that another counter has the job open, the user may leave it be:
    // the window stays as it was, its current name too.
    if (!podeAbrir(OpenDialog1->FileName)) {
        OpenDialog1->FileName = before;
        return;
    }
    CaminhoArquivo = OpenDialog1->FileName;
    AbrirArquivo();
}

void TFormTipolux::AbrirPeloNome(const QString& name)
{
    // The dialog stores the full path of what it was given; so does this.
    const QString path = CurrentDirectory::absolute(name);
    if (!podeAbrir(path))
        return;
    OpenDialog1->FileName = path;
    CaminhoArquivo = OpenDialog1->FileName;
    AbrirArquivo();
}

void TFormTipolux::SBSalvarClick()
{
    SaveDialog1->FileName = OpenDialog1->FileName;
    if (!OpenDialog1->FileName.isEmpty()) {
        // Only here does the window pick the file itself: everything this
        // window has not shown there asks first.
        SalvarArquivo(KnownContent::Check::SinceRead);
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
