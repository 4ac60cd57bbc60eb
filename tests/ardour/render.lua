-- Loads the session with the stimulus on its track, inserts "Velmora Analog Filter", checks what
-- Ardour sees of it, sets the parameters of one case of the plan and renders the track through
-- the plug-in.
-- Run by ardour7-lua: render.lua PLAN CASE   (PLAN: plan.lua from daw_audio.py prepare; CASE: 1..n)
-- One render per process: a second export in the same ardour7-lua process corrupts Ardour 7.3's
-- heap now and then (its export graph is freed twice). ardour7-lua exits 0 even when a script
-- fails, so success is the last line printed; the process exits right after it, since its
-- teardown can crash.

local plan = dofile(arg[1])
local case = plan.cases[tonumber(arg[2])]
local failures = 0

local function say(text)
    print(text)
    io.stdout:flush()
end

local function fail(message)
    say("FAILED: " .. message)
    os.exit(1)
end

local function check(ok, message)
    if not ok then
        say("FAILED: " .. message)
        failures = failures + 1
    end
end

if not case then fail("no case " .. tostring(arg[2]) .. " in the plan") end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("the dummy audio back end is not available") end
backend:set_device_name("Silence")
if not load_session(plan.session_dir, plan.session_name) then fail("cannot load the session " .. plan.session_dir) end

local route = Session:route_by_name(plan.track_name)
if route:isnil() or route:to_track():isnil() then fail("no track " .. plan.track_name) end
local track = route:to_track()
local regions = track:playlist():region_list()
check(regions:size() == 1, "the track's playlist holds " .. regions:size() .. " regions, expected the stimulus alone")
for region in regions:iter() do
    check(region:position():samples() == 0 and region:length():samples() == plan.frames,
        "the stimulus region lies at " .. region:position():samples() .. " for " .. region:length():samples() .. " samples")
end
for channel = 0, 1 do
    local master_input = Session:master_out():input():audio(channel):name()
    check(track:output():audio(channel):connected_to(master_input),
        "the track's output " .. channel .. " does not reach the master bus: the render would be silent")
end

-- The headless tools never scan: without a valid cache entry new_plugin gives nil, and a
-- render would then be the dry track.
local found = 0
for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == ARDOUR.PluginType.VST3 and info.name == plan.plugin.name then found = found + 1 end
end
if found ~= 1 then fail(found .. " VST3 plug-ins named \"" .. plan.plugin.name .. "\" in Ardour's plug-in cache, expected 1") end
local processor = ARDOUR.LuaAPI.new_plugin(Session, plan.plugin.name, ARDOUR.PluginType.VST3, "")
if processor:isnil() then fail("Ardour cannot instantiate \"" .. plan.plugin.name .. "\"") end
if track:add_processor_by_index(processor, 0, nil, true) ~= 0 then fail("cannot insert the plug-in on the track") end
local plugin = processor:to_insert():plugin(0)

-- Identity as a host shows it.
local info = plugin:get_info()
check(plugin:name() == plan.plugin.name, "plug-in name is \"" .. plugin:name() .. "\"")
check(plugin:maker() == plan.plugin.vendor, "plug-in vendor is \"" .. plugin:maker() .. "\"")
check(info.category == plan.plugin.category, "plug-in category is \"" .. info.category .. "\"")

-- Parameters: names and order, each a normalised 0..1 value in Ardour, starting at its default.
local count = plugin:parameter_count()
check(count == #plan.parameters, count .. " parameters, expected " .. #plan.parameters)
for i = 0, math.min(count, #plan.parameters) - 1 do
    local expected = plan.parameters[i + 1]
    local name = plugin:parameter_label(i)
    local _, refs = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    local descriptor = refs[2]
    local value = ARDOUR.LuaAPI.get_processor_param(processor, i, false)
    check(name == expected.name, "parameter " .. i .. " is \"" .. name .. "\", expected \"" .. expected.name .. "\"")
    check(descriptor.lower == 0 and descriptor.upper == 1,
        "parameter " .. name .. " ranges " .. descriptor.lower .. " to " .. descriptor.upper .. " in Ardour, expected 0 to 1")
    check(math.abs(value - expected.default) < 1e-6,
        "parameter " .. name .. " starts at " .. value .. ", expected " .. expected.default)
end
if failures > 0 then fail(failures .. " checks of the plug-in as Ardour sees it failed") end
say("plug-in: \"" .. plugin:name() .. "\" by \"" .. plugin:maker() .. "\", \"" .. info.category .. "\", " .. count .. " parameters as expected")

-- Polls ready() every 20 ms, at most tries times; true as soon as it holds.
local function wait_until(tries, ready)
    for _ = 1, tries do
        if ready() then return true end
        ARDOUR.LuaAPI.usleep(20000)
    end
    return ready()
end

local set_at = AudioEngine:processed_samples()
for i, value in ipairs(case.values) do
    if not ARDOUR.LuaAPI.set_processor_param(processor, i - 1, value) then fail("cannot set parameter " .. (i - 1)) end
end
-- The new values reach the plug-in in Ardour's idle process cycles, where its mix proportion then
-- glides for 50 ms (its controls for 5 ms): wait until the engine has run it over twice that. The
-- plug-in reports a new latency asynchronously, and Ardour then re-plans the track's compensation:
-- wait until both agree with the case. Exporting while Ardour still re-plans can crash it.
local settle = math.floor(0.1 * Session:nominal_sample_rate())
local function settled()
    return AudioEngine:processed_samples() - set_at >= settle and processor:signal_latency() == case.latency
        and track:signal_latency() == case.latency
end
if not wait_until(500, settled) then
    say("FAILED: not settled after 10 s: " .. (AudioEngine:processed_samples() - set_at) .. " samples processed since the parameters were set")
    failures = failures + 1
end
local latency = processor:signal_latency()
check(latency == case.latency, "the plug-in reports " .. latency .. " samples of latency, expected " .. case.latency)
check(track:signal_latency() == latency, "Ardour plans " .. track:signal_latency() .. " samples for the track, the plug-in reports " .. latency)
for i, value in ipairs(case.values) do
    local now = ARDOUR.LuaAPI.get_processor_param(processor, i - 1, false)
    check(math.abs(now - value) < 1e-6, "parameter " .. (i - 1) .. " reads " .. now .. " after setting " .. value)
end
if failures > 0 then fail(failures .. " checks failed before rendering") end

local export = Session:simple_export()
if not export:set_preset(plan.preset) then fail("Ardour does not find the user export preset " .. plan.preset) end
export:set_folder(plan.render_dir)
export:set_name(case.name)
export:set_range(0, plan.frames)
if not export:run_export() then fail("the export failed") end

-- The render is complete when its RIFF header accounts for the whole file and the file holds
-- every frame: two channels of 32-bit floats.
local path = plan.render_dir .. "/" .. case.name .. ".wav"
local function render_complete()
    local file = io.open(path, "rb")
    if not file then return false end
    local header = file:read(8) or ""
    local size = file:seek("end")
    file:close()
    if #header < 8 or header:sub(1, 4) ~= "RIFF" then return false end
    return string.unpack("<I4", header, 5) + 8 == size and size >= plan.frames * 2 * 4
end
if not wait_until(250, render_complete) then fail("no complete render at " .. path) end
say("rendered " .. case.name .. " with " .. latency .. " samples of plug-in latency")
say("RENDER-COMPLETE")
os.exit(0)
