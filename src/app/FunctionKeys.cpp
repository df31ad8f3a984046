/*
 * Turns a pressed Qt key code into a deck, automix or jingle action on the shared program and
 * reports whether the key was consumed.
 */
#include "app/FunctionKeys.h"

#include "automix/Automix.h"
#include "deck/DeckButtons.h"
#include "jingles/Jingles.h"
#include "program/Program.h"
#include "vinyl/Platter.h"

#include <Qt>

namespace corvala::app {

bool handleFunctionKey(program::Program& context, int qtKey) {
    switch (qtKey) {
    case Qt::Key_F1:
    case Qt::Key_F2:
        vinyl::transportKey(context.turntableOf(context.deck(qtKey == Qt::Key_F1 ? 1 : 2)));
        return true;
    case Qt::Key_F3:
        automix::requestMix(context);
        return true; // ignored while requestBusy
    case Qt::Key_F4:
        automix::pauseMix(context);
        return true; // ignored while requestBusy
    default:
        // Qt numbers F5 to F11 consecutively, so F7 gives pad 7 - 5 + 1 = 3; any key outside that
        // range returns false and reaches the focused control.
        if (qtKey < Qt::Key_F5 || qtKey > Qt::Key_F11) return false;
        jingles::playJingle(context.engine, context.jingles, qtKey - Qt::Key_F5 + 1);
        return true;
    }
}

} // namespace corvala::app
