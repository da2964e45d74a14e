#include "Application.h"
#include "Tipolux1.h"

#include <memory>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setTitle(QStringLiteral("Tipolux"));

    // The windows are created once, in this order, and live until the end.
    auto mainForm = std::make_unique<TFormTipolux>();
    FormTipolux = mainForm.get();

    app.run(FormTipolux);
    return 0;
}
