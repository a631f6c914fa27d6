#include "document/tool_state.h"

StrokeTool ToolState::strokeTool(int32_t page) const
{
    StrokeTool tool;
    tool.eraser = activeEraser != 0;
    tool.penSize = penSize;
    tool.pressure = pressure;
    tool.paper = paper;
    if (tool.eraser)
        tool.colour = page >= 0 && page < kCanvasColours ? canvasColours[page] : 0xFFFFFF;
    else if (activePencil >= 0 && activePencil < kPencils)
        tool.colour = pencilColours[activePencil];
    else
        tool.colour = 0xFFFFFF;
    return tool;
}
