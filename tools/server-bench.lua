-- wrk script of the score server's benchmark: sends the request targets of a
-- file (one per line) in turn. With THREADS given, each of wrk's threads takes
-- its own share, so that no target goes twice while the file lasts.
-- Usage: wrk ... -s server-bench.lua URL -- FILE [THREADS]
local count = 0
local targets = {}
local next_target = 0
local stride = 1

function setup(thread)
  thread:set("first", count)
  count = count + 1
end

function init(args)
  for line in io.lines(args[1]) do
    targets[#targets + 1] = line
  end
  stride = tonumber(args[2] or "1")
  next_target = first or 0
end

function request()
  local target = targets[next_target % #targets + 1]
  next_target = next_target + stride
  return wrk.format("GET", target)
end
