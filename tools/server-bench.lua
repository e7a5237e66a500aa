-- wrk script of the score server's benchmark: sends the request targets of a
-- file (one per line) in turn. Usage: wrk ... -s server-bench.lua URL -- FILE
local targets = {}
local next_target = 0

function init(args)
  for line in io.lines(args[1]) do
    targets[#targets + 1] = line
  end
end

function request()
  next_target = next_target % #targets + 1
  return wrk.format("GET", targets[next_target])
end
