#include "app/FunctionKeys.h"

#include "app/AppContext.h"
#include "deck/DeckButtons.h"

#include <Qt>

namespace corvala::app {

bool handleFunctionKey(AppContext& context, int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F1: deck::toggleTransport(context, context.deck(1)); return true;
    case Qt::Key_F2: deck::toggleTransport(context, context.deck(2)); return true;
    default: return false;
    }
}

} // namespace corvala::app
