// The recording tap: the frame's input goes to the sink after the backend has filled it.
#include "platform/input/InputRecording.h"

#include "platform/engine/EngineContext.h"

namespace platform {

void RecordingInput::Poll(InputState& state) {
    if (inner_) inner_->Poll(state);
    EngineContext& engine = EngineContext::Running();
    const FrameTime& time = engine.GetTime();
    sink_.OnFrameInput(time.frameCount, time.deltaTime, state, engine.ScreenWidth(),
                       engine.ScreenHeight());
}

void RecordAction(const std::string& json) {
    EngineContext* engine = EngineContext::Current();
    if (!engine) return;
    if (InputRecordSink* sink = engine->FindService<InputRecordSink>())
        sink->OnAction(engine->GetTime().frameCount + 1, json);
}

}  // namespace platform
