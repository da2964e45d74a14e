#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "platform/widgets/diskbrowser/TDirectoryListBox.h"
#include "platform/widgets/diskbrowser/TDriveComboBox.h"
#include "platform/widgets/diskbrowser/TFileListBox.h"
#include "platform/widgets/diskbrowser/TFilterComboBox.h"
#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/FileDialogs.h"

void TFormTipolux::bindDiskBrowserCommands()
{
    Ui::TFormTipolux& ui = *m_ui;
    bindCommand(ui.DriveComboBox1, &TDriveComboBox::onChange, this,
                &TFormTipolux::DriveComboBox1Change);
    bindCommand(ui.DirectoryListBox1, &TDirectoryListBox::onChange, this,
                &TFormTipolux::DirectoryListBox1Change);
    bindCommand(ui.FilterComboBox1, &TFilterComboBox::onChange, this,
                &TFormTipolux::FilterComboBox1Change);
    bindCommand(ui.FileListBox1, &TFileListBox::onChange, this, &TFormTipolux::FileListBox1Change);
    bindCommand(ui.FileListBox1, &TFileListBox::onDblClick, this,
                &TFormTipolux::FileListBox1DblClick);
}

void TFormTipolux::DriveComboBox1Change()
{
    m_ui->DirectoryListBox1->setDrive(m_ui->DriveComboBox1->drive());
    m_ui->FileListBox1->setDirectory(m_ui->DirectoryListBox1->directory());
}

void TFormTipolux::DirectoryListBox1Change()
{
    m_ui->FileListBox1->setDirectory(m_ui->DirectoryListBox1->directory());
}

void TFormTipolux::FilterComboBox1Change()
{
    m_ui->FilterComboBox1->setFileList(m_ui->FileListBox1);
}

void TFormTipolux::FileListBox1Change()
{
    m_ui->FilterComboBox1->setFileList(m_ui->FileListBox1);
}

// A double-click on a file opens it as the Open dialog confirmed with its name would.
void TFormTipolux::FileListBox1DblClick()
{
    if (!podeAbrir(m_ui->FileListBox1->fileName()))
        return;
    CaminhoArquivo = m_ui->FileListBox1->fileName();
    OpenDialog1->FileName = CaminhoArquivo;
    AbrirArquivo();
}
