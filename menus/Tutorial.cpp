/*
 * Steps through the help pictures, with currentStep as the only position and ShowStep drawing
 * whatever it points at.
 */
#include "menus/Tutorial.h"

#include "engine/scene/node.h"

void Tutorial::on_start() {
  // Four pictures give 3. An empty list gives -1, so the first press of next closes the panel.
  maxStep = static_cast<int>(sprites.size()) - 1;
  init();
}

void Tutorial::init() {
  currentStep = 0;
  ShowStep();
}

void Tutorial::nextStep() {
  if (currentStep < maxStep) {
    ++currentStep;
    ShowStep();
    return;
  }
  hide();
  init();
}

void Tutorial::show() { node()->set_active(true); }

void Tutorial::hide() { node()->set_active(false); }

void Tutorial::ShowStep() {
  // A step without its picture or text (a short list) keeps what the panel showed.
  if (currentStep < 0) return;
  const size_t step = static_cast<size_t>(currentStep);
  if (engine::Image* image = currentImage.get(); image && step < sprites.size()) image->sprite = sprites[step];
  if (engine::Text* text = currentDescription.get(); text && step < descriptions.size())
    text->text = descriptions[step];
}
