// A fresh application with one empty drawing and a scripted input provider.
#pragma once

#include "platform/cad/application.h"

#include <memory>

struct Disegno {
    cad::Application app;
    std::shared_ptr<cad::ScriptedInput> input = std::make_shared<cad::ScriptedInput>();
    cad::Document doc;
    cad::Block ms;

    Disegno() {
        app.setInputProvider(input);
        doc = app.Documents().Add();
        ms = doc.ModelSpace();
    }
};
