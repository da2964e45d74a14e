#include "Application.h"
#include "Cal1.h"
#include "Sobre.h"
#include "Tipolux1.h"

#include <memory>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.setTitle(QStringLiteral("Tipolux"));

    // The windows are created once, in this order, and live until the end.
    // The two secondary ones belong to the main window, so closing it ends
    // the program even while they are shown; they are freed before it.
    auto mainForm = std::make_unique<TFormTipolux>();
    FormTipolux = mainForm.get();
    auto calendar = std::make_unique<TCalForm>(FormTipolux);
    CalForm = calendar.get();
    auto aboutBox = std::make_unique<TCaixaSobre>(FormTipolux);
    CaixaSobre = aboutBox.get();

    app.run(FormTipolux);
    return 0;
}
