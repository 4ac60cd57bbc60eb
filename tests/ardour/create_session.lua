-- Creates an empty 48 kHz session with one stereo audio track on the dummy audio back end.
-- Run by ardour7-lua: create_session.lua PLAN   (plan.lua, written by daw_audio.py prepare)
-- ardour7-lua exits 0 even when a script fails, so success is the last line printed.

local plan = dofile(arg[1])
local session_dir, session_name, track_name = plan.session_dir, plan.session_name, plan.track_name

local function fail(message)
    print("FAILED: " .. message)
    io.stdout:flush()
    os.exit(1)
end

-- The dummy back end, fed with silence: nothing but the playlist reaches the track.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("the dummy audio back end is not available") end
backend:set_device_name("Silence")

if not create_session(session_dir, session_name, 48000) then fail("cannot create the session in " .. session_dir) end
if Session:nominal_sample_rate() ~= 48000 then fail("session rate is " .. Session:nominal_sample_rate()) end

local tracks = Session:new_audio_track(2, 2, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
    ARDOUR.TrackMode.Normal, true, false)
if tracks:size() ~= 1 then fail("cannot add the stereo track") end

-- Ardour connects a new track to the master bus from a thread of its own, which can come after
-- the save on a busy machine: the renders would then be silent. Connect here.
local track = Session:route_by_name(track_name)
if track:isnil() then fail("the new track is not called " .. track_name) end
for channel = 0, 1 do
    local output = track:output():audio(channel)
    local master_input = Session:master_out():input():audio(channel):name()
    output:connect(master_input)
    if not output:connected_to(master_input) then fail("cannot connect " .. output:name() .. " to " .. master_input) end
end

Session:save_state("", false, false, false, false, false)
print("SESSION-CREATED")
io.stdout:flush()
os.exit(0)
