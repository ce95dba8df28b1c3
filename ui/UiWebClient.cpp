/*
 * Ties one web client to the life of the singleton: made on the running engine's main queue and
 * released before the base class tears down.
 */
#include "ui/UiWebClient.h"

#include "engine/core/engine.h"

engine::WebClient* UiWebClient::Client() {
  UiWebClient* self = Instance();
  return self ? self->client_.get() : nullptr;
}

void UiWebClient::on_create() {
  Singleton<UiWebClient>::on_create();
  if (engine::Engine* e = engine::Engine::current()) client_ = std::make_unique<engine::WebClient>(e->main_queue());
}

void UiWebClient::on_destroy() {
  // Outstanding requests are cancelled here; their callbacks never run.
  client_.reset();
  Singleton<UiWebClient>::on_destroy();
}
