-- Fixture: the working folder's shared functions.
exported_ran = true
function Mark(name)
    marks = (marks or "") .. name .. ";"
end
