#pragma once

class QApplication;

namespace localisation {

// The toolkit's own texts (standard buttons, date pickers) and the default locale follow the system language
// when it is French, and are English otherwise.
void install(QApplication &application);

} // namespace localisation
